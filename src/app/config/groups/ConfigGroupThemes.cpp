/*
 * Reads the theme switch and the theme's name from a config group at construction.
 */
#include "app/config/groups/ConfigGroupThemes.h"

ConfigGroupThemes::ConfigGroupThemes(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupThemes", configGroup) {
    ReadKeys(*this, Keys());
    // The result is dropped: an invalid group still constructs.
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupThemes>& ConfigGroupThemes::Keys() {
    static const ConfigKeyTable<ConfigGroupThemes> rows{
        {"themeEnabled", false, &ConfigGroupThemes::themeEnabled},
        {"themeName", false, &ConfigGroupThemes::themeName},
    };
    return rows;
}
