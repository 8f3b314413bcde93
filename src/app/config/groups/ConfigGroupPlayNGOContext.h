#pragma once
// Play'n GO launch contexts by XP level: values pair with levels by position.
// Reports itself: an invalid group asks for the configuration error dialog at construction and at each IsConfigValidated call.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/ConfigGroupBase.h"

class ConfigGroupPlayNGOContext final : public ConfigGroupBase {
public:
    explicit ConfigGroupPlayNGOContext(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::PLAY_N_GO_CONTEXTS; }
    bool IsConfigValidated() const override { return ReportIfInvalid(); }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupPlayNGOContext>& Keys();

    std::vector<std::string> levels;  // ascending XP levels as decimal texts
    std::string defaultContext;
    std::vector<std::string> values;
};
