/*
 * Reads the low-balance threshold and the switch for its confirmation from a config group.
 */
#include "app/config/groups/ConfigGroupVault.h"

ConfigGroupVault::ConfigGroupVault(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupVault", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupVault>& ConfigGroupVault::Keys() {
    // The two keys are independent: a threshold can be set while the switch is off.
    static const ConfigKeyTable<ConfigGroupVault> rows{
        {"low_threshold", false, &ConfigGroupVault::LowThresholdValue},
        {"enable_low_threshold_purch_confirm", false, &ConfigGroupVault::LowThresholdEnabled},
    };
    return rows;
}
