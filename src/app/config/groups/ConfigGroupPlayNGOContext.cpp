/*
 * Loads the level list, the context values and the fallback context from one config group, then
 * validates it.
 */
#include "app/config/groups/ConfigGroupPlayNGOContext.h"

ConfigGroupPlayNGOContext::ConfigGroupPlayNGOContext(const std::optional<ConfigGroup>& configGroup) : ConfigGroupBase("ConfigGroupPlayNGOContext", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupPlayNGOContext>& ConfigGroupPlayNGOContext::Keys() {
    // The member for "default" is called defaultContext because default is a C++ keyword.
    static const ConfigKeyTable<ConfigGroupPlayNGOContext> rows{
        {"playngo_contexts_levels", false, &ConfigGroupPlayNGOContext::levels},
        {"default", false, &ConfigGroupPlayNGOContext::defaultContext},
        {"playngo_contexts_values", false, &ConfigGroupPlayNGOContext::values},
    };
    return rows;
}
