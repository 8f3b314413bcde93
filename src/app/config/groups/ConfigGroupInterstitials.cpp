/*
 * Reads five advert limits under store-specific keys and stays silent when one fails.
 */
#include "app/config/groups/ConfigGroupInterstitials.h"

ConfigGroupInterstitials::ConfigGroupInterstitials(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupInterstitials", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

// Every row is prefixed, so "Cadence" is looked up as "GP_Cadence" or "AZ_Cadence". A group sent
// with only one store's keys is therefore invalid on the other.
const ConfigKeyTable<ConfigGroupInterstitials>& ConfigGroupInterstitials::Keys() {
    static const ConfigKeyTable<ConfigGroupInterstitials> rows{
        {"DaysSinceInstall", true, &ConfigGroupInterstitials::DaysSinceInstall},
        {"PurchaseThreshold", true, &ConfigGroupInterstitials::PurchaseThreshold},
        {"MinSessionTimeSeconds", true, &ConfigGroupInterstitials::MinSessionTimeSeconds},
        {"Enabled", true, &ConfigGroupInterstitials::Enabled},
        {"Cadence", true, &ConfigGroupInterstitials::Cadence},
    };
    return rows;
}
