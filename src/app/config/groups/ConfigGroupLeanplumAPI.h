#pragma once
// Settings of the marketing service's server interface. clientKey is a credential: never log it.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include "framework/core/OrderedMap.h"
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupLeanplumAPI final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupLeanplumAPI(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::LEANPLUM_API; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupLeanplumAPI>& Keys();

    std::string appId;
    std::string clientKey;
    std::string apiVersion;
    std::string messageIdBronze;
    std::string messageIdSilver;
    std::string messageIdGold;
    std::string messageIdPlat;
    std::string messageIdDiamond;
    std::string url;
    // "bronze", "silver", "gold", "platinum", "diamond" to the message-id fields.
    Ostrel::Core::OrderedMap<std::string, std::string> messageIdDictionary;
};
