#include "app/config/groups/ConfigGroupTosPp.h"

ConfigGroupTosPp::ConfigGroupTosPp(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupTosPp", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupTosPp>& ConfigGroupTosPp::Keys() {
    static const ConfigKeyTable<ConfigGroupTosPp> rows{
        {"title", false, &ConfigGroupTosPp::Title},
        {"version", false, &ConfigGroupTosPp::Version},
        {"tos_url", false, &ConfigGroupTosPp::TosUrl},
        {"pp_url", false, &ConfigGroupTosPp::PpUrl},
        {"confirm_title", false, &ConfigGroupTosPp::ConfirmTitle},
        {"confirm_message", false, &ConfigGroupTosPp::ConfirmMessage},
        {"main_message", false, &ConfigGroupTosPp::MainMessage},
    };
    return rows;
}
