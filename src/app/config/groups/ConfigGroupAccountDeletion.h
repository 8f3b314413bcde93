#pragma once
// Whether account deletion is offered, per store and social network.
// Reports itself: an invalid group asks for the configuration error dialog at construction and at each IsConfigValidated call.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/ConfigGroupBase.h"

class ConfigGroupAccountDeletion final : public ConfigGroupBase {
public:
    explicit ConfigGroupAccountDeletion(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::ACCOUNT_DELETION; }
    bool IsConfigValidated() const override { return ReportIfInvalid(); }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupAccountDeletion>& Keys();

    bool iOSAccountDeletionEnabled = false;
    bool androidAccountDeletionEnabled = false;
    bool amazonAccountDeletionEnabled = false;
    bool facebookAccountDeletionEnabled = false;
};
