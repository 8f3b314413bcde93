#pragma once
// Rewarded-video caps and the free-credits amount; only "Enabled" carries the store prefix.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupRVA final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupRVA(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::RVA; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupRVA>& Keys();

    int32_t MaxAdsPerSession = 0;
    int32_t MaxAdsPerDay = 0;
    int32_t Amount = 0;
    bool Enabled = false;
};
