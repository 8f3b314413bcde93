/*
 * Turns the fetched configuration list into typed groups, looking each one up by name. A missing
 * group leaves its field empty and asks for an error dialog, and building goes on with the next.
 */
#include "app/config/CasinoConfig.h"

#include "app/config/ConfigErrorDialog.h"

namespace Assets::Scripts::Config {

namespace {

// Group is deduced from the field, so the field alone decides which class reads the record; a name
// paired with the wrong field can still compile.
template <class Group>
void Build(const CasinoConfig::ConfigAPI& source, const Ostrel::Core::ConfigGroupNames& name,
           std::optional<Group>& field) {
    if (auto record = source.GetConfigGroupByName(name.ToString()))
        field.emplace(record);
    else
        CasinoConfig::InvalidConfig(&name);
}

} // namespace

CasinoConfig::CasinoConfig(const ConfigAPI* source) {
    // Leaving here gives one general dialog instead of eighteen, one for each group, and keeps
    // ostrelConfig null.
    if (!source) {
        InvalidConfig();
        return;
    }
    ostrelConfig = source;
    // The order of these calls is the order of the error dialogs: with VAULT and THEMES both
    // missing, VAULT is reported first and the other sixteen groups are still built.
    Build(*source, ConfigurationGroups::INTERSTITIALS, interstitials);
    Build(*source, ConfigurationGroups::RVA, RVA);
    Build(*source, ConfigurationGroups::VAULT, vault);
    Build(*source, ConfigurationGroups::CACHE, cache);
    Build(*source, ConfigurationGroups::TUTORIAL_LEVELS, tutorial_levels);
    Build(*source, ConfigurationGroups::MACHINE_CONFIG, machine_config);
    Build(*source, ConfigurationGroups::RIGHT_BAR_ORDER, right_bar_order);
    Build(*source, ConfigurationGroups::THEMES, themes);
    Build(*source, ConfigurationGroups::LEANPLUM_API, leanplumAPI);
    Build(*source, ConfigurationGroups::VIP, vipRewards);
    Build(*source, ConfigurationGroups::LEADERBOARD_EVENT, eventLeaderboard);
    Build(*source, ConfigurationGroups::TOS_PP, tosPp);
    Build(*source, ConfigurationGroups::URL_LINKS, urlLinks);
    Build(*source, ConfigurationGroups::LEAP, leapConfig);
    Build(*source, ConfigurationGroups::LEVELUP, levelUpConfig);
    Build(*source, ConfigurationGroups::CONTENT_ASSET_QUALITY, contentAssetQuality);
    Build(*source, ConfigurationGroups::PLAY_N_GO_CONTEXTS, playNGoContext);
    Build(*source, ConfigurationGroups::ACCOUNT_DELETION, accountDeletionConfig);
}

void CasinoConfig::InvalidConfig(const Ostrel::Core::ConfigGroupNames* groupName) {
    ConfigErrorDialog::Open(groupName ? groupName->ToString() : "Ostrel Config");
}

} // namespace Assets::Scripts::Config
