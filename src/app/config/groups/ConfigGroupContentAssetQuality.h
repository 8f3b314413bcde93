#pragma once
// When game pages are asked for in the tablet quality.
// Reports itself: an invalid group asks for the configuration error dialog at construction and at each IsConfigValidated call.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/ConfigGroupBase.h"

class ConfigGroupContentAssetQuality final : public ConfigGroupBase {
public:
    explicit ConfigGroupContentAssetQuality(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::CONTENT_ASSET_QUALITY; }
    bool IsConfigValidated() const override { return ReportIfInvalid(); }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupContentAssetQuality>& Keys();

    int32_t androidMinMemory = 0;  // GB
    int32_t iosMinVersion = 0;
    int32_t ipadMinVersion = 0;
    std::string amazonQuality;
    std::string webglQuality;
};
