#pragma once
// Minimum build, new-session threshold, cache-clear counter and bundle versions.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupCache final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupCache(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::CACHE; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupCache>& Keys();

    int32_t MinVersion = 0;
    int32_t NewSessionThreshold = 0;
    int32_t LastCacheClearInt = 0;
    int32_t AssetBundleCacheClearInt = 0;  // no key fills it
    std::string ConsDayResetLocaltime;
    std::string CopyrightYearText;
    bool IsAlphanumericFlag = false;
    std::string FTUEAssetBundleVersion;
    std::string AssetBundleVersion;
};
