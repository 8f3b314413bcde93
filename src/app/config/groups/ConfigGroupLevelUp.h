#pragma once
// Auto-dismiss times of the level-up dialog's pages.
// Reports itself: an invalid group asks for the configuration error dialog at construction and at each IsConfigValidated call.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/ConfigGroupBase.h"

class ConfigGroupLevelUp final : public ConfigGroupBase {
public:
    explicit ConfigGroupLevelUp(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::LEVELUP; }
    bool IsConfigValidated() const override { return ReportIfInvalid(); }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupLevelUp>& Keys();

    double ChipDialogDismissTimerMS = 0.0;  // milliseconds
    double GameDialogDismissTimerMS = 0.0;  // milliseconds
};
