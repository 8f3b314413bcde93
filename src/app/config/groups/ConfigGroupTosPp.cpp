/*
 * Loads the terms dialog's texts and page addresses at construction, and separately answers which
 * terms version the server really sent.
 */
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

// Version alone cannot tell a sent 0 from its default 0, so the key is looked up again: a sent 0
// returns 0, while an absent key returns nothing.
std::optional<int32_t> ConfigGroupTosPp::KnownVersion() const {
    // A JSON null reads as 0 for the other keys; here it is no version either.
    const Value* sent = dict.Find("version");
    int32_t version = 0;
    if (!sent || !*sent || !AssignValueViaKey("version", version)) return std::nullopt;
    return version;
}
