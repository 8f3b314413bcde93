#pragma once
// The typed server configuration: one group object per configuration group, built from the
// list of the last successful fetch. A group the server did not send is empty (std::nullopt):
// a reader treats it as "feature off" and never dereferences it. Built on each successful fetch
// and replaced whole; groups never change after construction. Main thread only.
#include <optional>

#include "app/config/ConfigurationGroups.h"
#include "app/config/groups/ConfigGroupAccountDeletion.h"
#include "app/config/groups/ConfigGroupCache.h"
#include "app/config/groups/ConfigGroupContentAssetQuality.h"
#include "app/config/groups/ConfigGroupEventLeaderboard.h"
#include "app/config/groups/ConfigGroupInterstitials.h"
#include "app/config/groups/ConfigGroupLeanplumAPI.h"
#include "app/config/groups/ConfigGroupLeap.h"
#include "app/config/groups/ConfigGroupLevelUp.h"
#include "app/config/groups/ConfigGroupMachineConfig.h"
#include "app/config/groups/ConfigGroupPlayNGOContext.h"
#include "app/config/groups/ConfigGroupRVA.h"
#include "app/config/groups/ConfigGroupRightBarOrder.h"
#include "app/config/groups/ConfigGroupThemes.h"
#include "app/config/groups/ConfigGroupTosPp.h"
#include "app/config/groups/ConfigGroupTutorialLevels.h"
#include "app/config/groups/ConfigGroupUrlLinks.h"
#include "app/config/groups/ConfigGroupVIP.h"
#include "app/config/groups/ConfigGroupVault.h"
#include "server/api/ConfigAPI.h"

namespace Assets::Scripts::Config {

class CasinoConfig {
public:
    using ConfigAPI = Ostrel::GameHub::GameService::ConfigAPI;

    // Builds every group from the family's kept list, in a fixed order; each group that the list
    // lacks asks for the configuration error dialog naming it. Without a family, asks for the
    // dialog naming "Ostrel Config" and leaves every group empty.
    explicit CasinoConfig(const ConfigAPI* ostrelConfig);

    // The configuration error dialog for a missing group; no name: "Ostrel Config".
    static void InvalidConfig(const Ostrel::Core::ConfigGroupNames* groupName = nullptr);

    // Not owned: the family of the app's game service.
    const ConfigAPI* ostrelConfig = nullptr;
    std::optional<ConfigGroupInterstitials> interstitials;
    std::optional<ConfigGroupRVA> RVA;
    std::optional<ConfigGroupCache> cache;
    std::optional<ConfigGroupVault> vault;
    std::optional<ConfigGroupTutorialLevels> tutorial_levels;
    std::optional<ConfigGroupMachineConfig> machine_config;
    std::optional<ConfigGroupRightBarOrder> right_bar_order;
    std::optional<ConfigGroupThemes> themes;
    std::optional<ConfigGroupLeanplumAPI> leanplumAPI;
    std::optional<ConfigGroupVIP> vipRewards;
    std::optional<ConfigGroupEventLeaderboard> eventLeaderboard;
    std::optional<ConfigGroupTosPp> tosPp;
    std::optional<ConfigGroupUrlLinks> urlLinks;
    std::optional<ConfigGroupLeap> leapConfig;
    std::optional<ConfigGroupLevelUp> levelUpConfig;
    std::optional<ConfigGroupContentAssetQuality> contentAssetQuality;
    std::optional<ConfigGroupAccountDeletion> accountDeletionConfig;
    std::optional<ConfigGroupPlayNGOContext> playNGoContext;
};

} // namespace Assets::Scripts::Config
