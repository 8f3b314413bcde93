/*
 * Reads two unlock levels and the scripted-tutorial switch from a config group at construction.
 */
#include "app/config/groups/ConfigGroupTutorialLevels.h"

ConfigGroupTutorialLevels::ConfigGroupTutorialLevels(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupTutorialLevels", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupTutorialLevels>& ConfigGroupTutorialLevels::Keys() {
    // Row order is the reading order and differs from the declaration order: the secondary bonus
    // comes before the wheel.
    static const ConfigKeyTable<ConfigGroupTutorialLevels> rows{
        {"secondary_bonus_unlock", false, &ConfigGroupTutorialLevels::SecondaryBonusUnlock},
        {"wheel_unlock", false, &ConfigGroupTutorialLevels::WheelUnlock},
        {"play_scripted_ftue", false, &ConfigGroupTutorialLevels::PlayScriptedFtue},
    };
    return rows;
}
