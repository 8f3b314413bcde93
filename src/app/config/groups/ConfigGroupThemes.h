#pragma once
// A lobby theme switch.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupThemes final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupThemes(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::THEMES; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupThemes>& Keys();

    bool themeEnabled = false;
    std::string themeName;
};
