#pragma once
// The vault purchase's low-balance confirmation.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupVault final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupVault(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::VAULT; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupVault>& Keys();

    double LowThresholdValue = 0.0;
    bool LowThresholdEnabled = false;
};
