/*
 * Fills the two dismiss times from their config keys while the group is being constructed, then
 * validates the group.
 */
#include "app/config/groups/ConfigGroupLevelUp.h"

ConfigGroupLevelUp::ConfigGroupLevelUp(const std::optional<ConfigGroup>& configGroup) : ConfigGroupBase("ConfigGroupLevelUp", configGroup) {
    ReadKeys(*this, Keys());
    // The virtual call reaches this class's own override, since the base is already built.
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupLevelUp>& ConfigGroupLevelUp::Keys() {
    static const ConfigKeyTable<ConfigGroupLevelUp> rows{
        {"chip_dialog_dismiss_delay", false, &ConfigGroupLevelUp::ChipDialogDismissTimerMS},
        {"game_dialog_dismiss_delay", false, &ConfigGroupLevelUp::GameDialogDismissTimerMS},
    };
    return rows;
}
