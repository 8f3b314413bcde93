#pragma once
// Event leaderboard switches and the fill bar's rank type ("total" or versus).
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupEventLeaderboard final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupEventLeaderboard(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::LEADERBOARD_EVENT; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupEventLeaderboard>& Keys();

    bool enabled = false;
    bool eventEnabled = false;
    std::string eventLabelRankType;
};
