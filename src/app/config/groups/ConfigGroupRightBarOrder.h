#pragma once
// Order of the right bar's buttons.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupRightBarOrder final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupRightBarOrder(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::RIGHT_BAR_ORDER; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupRightBarOrder>& Keys();

    int32_t PiggyBank = 0;
    int32_t DailyChallenge = 0;
    int32_t LoyaltyRewards = 0;
    int32_t Leaderboard = 0;
    bool enabled = false;
};
