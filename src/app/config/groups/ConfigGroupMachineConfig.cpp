/*
 * Loads the balance-blocking machine list, the daily-challenge defaults and the top bar's
 * free-spin message from one config group, all through a single key table.
 */
#include "app/config/groups/ConfigGroupMachineConfig.h"

ConfigGroupMachineConfig::ConfigGroupMachineConfig(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupMachineConfig", configGroup) {
    // Runs in the constructor body, after the members' default initialisers, so the values read
    // are not overwritten by the defaults.
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupMachineConfig>& ConfigGroupMachineConfig::Keys() {
    static const ConfigKeyTable<ConfigGroupMachineConfig> rows{
        {"qdv_slot_balance_block_machines", false, &ConfigGroupMachineConfig::BlockMachines},
        {"daily_challenge_default_any", false, &ConfigGroupMachineConfig::DailyChallengeDefaultMachineAny},
        {"daily_challenge_default_kestro", false, &ConfigGroupMachineConfig::DailyChallengeDefaultMachineKestro},
        {"daily_challenge_default_slot", false, &ConfigGroupMachineConfig::DailyChallengeDefaultMachineSlot},
        {"topbar_free_spin_message", false, &ConfigGroupMachineConfig::TopbarFreeSpinMessage},
    };
    return rows;
}
