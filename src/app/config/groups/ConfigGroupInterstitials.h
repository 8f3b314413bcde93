#pragma once
// Interstitial advert policy: every key carries the store prefix.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupInterstitials final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupInterstitials(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::INTERSTITIALS; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupInterstitials>& Keys();

    int32_t DaysSinceInstall = 0;
    double PurchaseThreshold = 0.0;
    int32_t MinSessionTimeSeconds = 0;
    bool Enabled = false;
    int32_t Cadence = 0;
};
