/*
 * Loads the VIP welcome data and page texts from a config group, spreading seven of the keys over
 * one array.
 */
#include "app/config/groups/ConfigGroupVIP.h"

ConfigGroupVIP::ConfigGroupVIP(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupVIP", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

const ConfigKeyTable<ConfigGroupVIP>& ConfigGroupVIP::Keys() {
    // A member pointer cannot name an array element, so these rows use captureless lambdas, which
    // the unary plus turns into function pointers. The index is fixed by hand: "text_about" fills
    // entry 0 and "text_diamond" entry 6, so moving a row is harmless but changing its index moves
    // the text.
    static const ConfigKeyTable<ConfigGroupVIP> rows{
        {"welcome_campaign_id", false, &ConfigGroupVIP::welcomeCampaignID},
        {"welcome_bonus", false, &ConfigGroupVIP::welcomeBonus},
        {"text_about_top", false, &ConfigGroupVIP::topText},
        {"text_about", false, +[](ConfigGroupVIP& g) -> std::string& { return g.bottomText[0]; }},
        {"text_welcome", false, +[](ConfigGroupVIP& g) -> std::string& { return g.bottomText[1]; }},
        {"text_bronze", false, +[](ConfigGroupVIP& g) -> std::string& { return g.bottomText[2]; }},
        {"text_sliver", false, +[](ConfigGroupVIP& g) -> std::string& { return g.bottomText[3]; }},
        {"text_gold", false, +[](ConfigGroupVIP& g) -> std::string& { return g.bottomText[4]; }},
        {"text_platinum", false, +[](ConfigGroupVIP& g) -> std::string& { return g.bottomText[5]; }},
        {"text_diamond", false, +[](ConfigGroupVIP& g) -> std::string& { return g.bottomText[6]; }},
        {"text_daily_spin", false, &ConfigGroupVIP::dailySpinText},
    };
    return rows;
}
