/*
 * Reads the ad caps, the amount and the on/off switch through one key table at construction.
 */
#include "app/config/groups/ConfigGroupRVA.h"

ConfigGroupRVA::ConfigGroupRVA(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupRVA", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupRVA>& ConfigGroupRVA::Keys() {
    // The second column is the store-prefix flag, true for the switch alone.
    static const ConfigKeyTable<ConfigGroupRVA> rows{
        {"MaxAdsPerSession", false, &ConfigGroupRVA::MaxAdsPerSession},
        {"MaxAdsPerDay", false, &ConfigGroupRVA::MaxAdsPerDay},
        {"Amount", false, &ConfigGroupRVA::Amount},
        {"Enabled", true, &ConfigGroupRVA::Enabled},
    };
    return rows;
}
