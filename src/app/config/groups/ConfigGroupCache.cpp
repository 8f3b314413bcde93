/*
 * Reads the cache and version settings in row order and keeps the outcome in configIsValid without
 * showing anything.
 */
#include "app/config/groups/ConfigGroupCache.h"

ConfigGroupCache::ConfigGroupCache(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupCache", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

// The two prefixed rows differ per store: "min_version" is looked up as "AZ_min_version" on Amazon
// and "GP_min_version" elsewhere. A JSON null gives 0 for the integers but invalidates the group
// for the texts and the flag.
const ConfigKeyTable<ConfigGroupCache>& ConfigGroupCache::Keys() {
    static const ConfigKeyTable<ConfigGroupCache> rows{
        {"min_version", true, &ConfigGroupCache::MinVersion},
        {"timeout_threshold_seconds", false, &ConfigGroupCache::NewSessionThreshold},
        {"cons_day_reset_localtime", false, &ConfigGroupCache::ConsDayResetLocaltime},
        {"copyright_year", false, &ConfigGroupCache::CopyrightYearText},
        {"asset_bundle_is_alphanumeric", false, &ConfigGroupCache::IsAlphanumericFlag},
        {"ftue_asset_bundle_version", false, &ConfigGroupCache::FTUEAssetBundleVersion},
        {"asset_bundle_version", false, &ConfigGroupCache::AssetBundleVersion},
        {"cache_clear_int", true, &ConfigGroupCache::LastCacheClearInt},
    };
    return rows;
}
