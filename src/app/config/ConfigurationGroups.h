/*
 * Gives each server group name one shared object. A concrete group returns the address of its
 * entry from GetGroupName, and the reporting groups' dialog takes its text from there. The
 * constants and the wire names can differ, as with LEAP and "leap_games", so the string is what
 * has to match the server.
 */
#pragma once
// The server names of the configuration groups the client reads.
#include <array>
#include <functional>

#include "framework/core/ConfigGroupNames.h"

struct ConfigurationGroups {
    using Name = Ostrel::Core::ConfigGroupNames;

    // Inline static members have one definition across all sources that include this header, so an
    // entry's address is the same everywhere.
    static inline const Name RVA{"mobile_RVA"};
    static inline const Name INTERSTITIALS{"mobile_interstitials"};
    static inline const Name CACHE{"cache_setup"};
    static inline const Name TUTORIAL_LEVELS{"tutorial_levels"};
    static inline const Name MACHINE_CONFIG{"machine_config"};
    static inline const Name RIGHT_BAR_ORDER{"right_bar_order"};
    static inline const Name THEMES{"themes"};
    static inline const Name LEANPLUM_API{"leanplum_api"};
    static inline const Name VIP{"vip_rewards"};
    static inline const Name LEADERBOARD_EVENT{"leaderboard_event"};
    static inline const Name TOS_PP{"tos_pp"};
    static inline const Name LEAP{"leap_games"};
    static inline const Name LEVELUP{"level_up"};
    static inline const Name URL_LINKS{"url_links"};
    static inline const Name CONTENT_ASSET_QUALITY{"content_asset_quality"};
    static inline const Name VAULT{"vault"};
    static inline const Name PLAY_N_GO_CONTEXTS{"playngo_contexts"};
    static inline const Name ACCOUNT_DELETION{"account_deletion"};

    // The 18 entries in table order.
    static std::array<std::reference_wrapper<const Name>, 18> All() {
        // The wrappers refer to the static entries and copy nothing. A new entry must be added
        // here and the size raised by hand.
        return {RVA,     INTERSTITIALS,     CACHE,  TUTORIAL_LEVELS, MACHINE_CONFIG, RIGHT_BAR_ORDER,
                THEMES,  LEANPLUM_API,      VIP,    LEADERBOARD_EVENT, TOS_PP,      LEAP,
                LEVELUP, URL_LINKS, CONTENT_ASSET_QUALITY, VAULT, PLAY_N_GO_CONTEXTS, ACCOUNT_DELETION};
    }
};
