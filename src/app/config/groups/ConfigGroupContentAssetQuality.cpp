/*
 * Reads three integer device thresholds and two quality texts, then asks for the error dialog if
 * any row failed.
 */
#include "app/config/groups/ConfigGroupContentAssetQuality.h"

ConfigGroupContentAssetQuality::ConfigGroupContentAssetQuality(const std::optional<ConfigGroup>& configGroup) : ConfigGroupBase("ConfigGroupContentAssetQuality", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

// A null threshold becomes 0 and passes, whereas a null quality text fails its row, leaves the
// field empty and makes the group invalid.
const ConfigKeyTable<ConfigGroupContentAssetQuality>& ConfigGroupContentAssetQuality::Keys() {
    static const ConfigKeyTable<ConfigGroupContentAssetQuality> rows{
        {"android_min_memory_gb", false, &ConfigGroupContentAssetQuality::androidMinMemory},
        {"iphone_min_device_id", false, &ConfigGroupContentAssetQuality::iosMinVersion},
        {"ipad_min_device_id", false, &ConfigGroupContentAssetQuality::ipadMinVersion},
        {"amazon_quality", false, &ConfigGroupContentAssetQuality::amazonQuality},
        {"webgl_quality", false, &ConfigGroupContentAssetQuality::webglQuality},
    };
    return rows;
}
