/*
 * Collects the outside pages' addresses from one config group into plain strings, then validates
 * the group and reports it if invalid.
 */
#include "app/config/groups/ConfigGroupUrlLinks.h"

ConfigGroupUrlLinks::ConfigGroupUrlLinks(const std::optional<ConfigGroup>& configGroup) : ConfigGroupBase("ConfigGroupUrlLinks", configGroup) {
    ReadKeys(*this, Keys());
    // Comes after the keys are read, so the addresses are already filled in when the error dialog
    // may be requested.
    IsConfigValidated();
}

// A new link needs both a string member and a row here; without the row the member stays empty.
const ConfigKeyTable<ConfigGroupUrlLinks>& ConfigGroupUrlLinks::Keys() {
    static const ConfigKeyTable<ConfigGroupUrlLinks> rows{
        {"terms_of_service", false, &ConfigGroupUrlLinks::TermsOfServiceUrl},
        {"privacy_policy", false, &ConfigGroupUrlLinks::PrivacyPolicyUrl},
        {"responsible_play", false, &ConfigGroupUrlLinks::ResponsiblePlayUrl},
        {"self_exclusion", false, &ConfigGroupUrlLinks::SelfExclusionUrl},
        {"support", false, &ConfigGroupUrlLinks::SupportUrl},
        {"twitter", false, &ConfigGroupUrlLinks::TwitterUrl},
        {"facebook", false, &ConfigGroupUrlLinks::FacebookUrl},
        {"instagram", false, &ConfigGroupUrlLinks::InstagramUrl},
        {"delete_account", false, &ConfigGroupUrlLinks::DeleteAccountUrl},
    };
    return rows;
}
