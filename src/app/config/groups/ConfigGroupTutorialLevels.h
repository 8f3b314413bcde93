#pragma once
// Tutorial unlock levels.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupTutorialLevels final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupTutorialLevels(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::TUTORIAL_LEVELS; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupTutorialLevels>& Keys();

    int32_t WheelUnlock = 0;
    int32_t SecondaryBonusUnlock = 0;
    bool PlayScriptedFtue = false;
};
