/*
 * Fills four account deletion switches from unprefixed keys, then checks the group, which asks for
 * the error dialog if a read failed.
 */
#include "app/config/groups/ConfigGroupAccountDeletion.h"

ConfigGroupAccountDeletion::ConfigGroupAccountDeletion(const std::optional<ConfigGroup>& configGroup) : ConfigGroupBase("ConfigGroupAccountDeletion", configGroup) {
    ReadKeys(*this, Keys());
    // Must follow ReadKeys, which settles the flag; before it, the group would still count as
    // valid.
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupAccountDeletion>& ConfigGroupAccountDeletion::Keys() {
    static const ConfigKeyTable<ConfigGroupAccountDeletion> rows{
        {"enabled_ios", false, &ConfigGroupAccountDeletion::iOSAccountDeletionEnabled},
        {"enabled_gp", false, &ConfigGroupAccountDeletion::androidAccountDeletionEnabled},
        {"enabled_amz", false, &ConfigGroupAccountDeletion::amazonAccountDeletionEnabled},
        {"enabled_fb", false, &ConfigGroupAccountDeletion::facebookAccountDeletionEnabled},
    };
    return rows;
}
