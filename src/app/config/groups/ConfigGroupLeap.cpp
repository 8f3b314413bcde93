/*
 * Reads one delay as a double and reports a failure through the error dialog; a JSON null gives
 * 0.0 and stays valid.
 */
#include "app/config/groups/ConfigGroupLeap.h"

ConfigGroupLeap::ConfigGroupLeap(const std::optional<ConfigGroup>& configGroup) : ConfigGroupBase("ConfigGroupLeap", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupLeap>& ConfigGroupLeap::Keys() {
    static const ConfigKeyTable<ConfigGroupLeap> rows{
        {"settle_bet_delay", false, &ConfigGroupLeap::SettleBetDelay},
    };
    return rows;
}
