/*
 * Reads the service settings into text fields, then builds a lookup from tier name to message id
 * out of five of them. A failed read leaves its field empty, and the lookup then holds an empty id
 * for that tier.
 */
#include "app/config/groups/ConfigGroupLeanplumAPI.h"

ConfigGroupLeanplumAPI::ConfigGroupLeanplumAPI(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupLeanplumAPI", configGroup) {
    ReadKeys(*this, Keys());
    // Has to come after ReadKeys, or the ids would all be empty. The map holds its own strings, so
    // a later change to a field does not reach it. The "platinum" tier is filled from the key
    // "message_id_plat".
    messageIdDictionary = {{"bronze", messageIdBronze},
                           {"silver", messageIdSilver},
                           {"gold", messageIdGold},
                           {"platinum", messageIdPlat},
                           {"diamond", messageIdDiamond}};
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupLeanplumAPI>& ConfigGroupLeanplumAPI::Keys() {
    static const ConfigKeyTable<ConfigGroupLeanplumAPI> rows{
        {"app_id", false, &ConfigGroupLeanplumAPI::appId},
        {"client_key", false, &ConfigGroupLeanplumAPI::clientKey},
        {"api_version", false, &ConfigGroupLeanplumAPI::apiVersion},
        {"message_id_bronze", false, &ConfigGroupLeanplumAPI::messageIdBronze},
        {"message_id_silver", false, &ConfigGroupLeanplumAPI::messageIdSilver},
        {"message_id_gold", false, &ConfigGroupLeanplumAPI::messageIdGold},
        {"message_id_plat", false, &ConfigGroupLeanplumAPI::messageIdPlat},
        {"message_id_diamond", false, &ConfigGroupLeanplumAPI::messageIdDiamond},
        {"api_base_url", false, &ConfigGroupLeanplumAPI::url},
    };
    return rows;
}
