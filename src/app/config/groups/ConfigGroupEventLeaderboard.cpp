/*
 * Reads two switches and a rank type text, and records a failed read in the flag alone.
 */
#include "app/config/groups/ConfigGroupEventLeaderboard.h"

ConfigGroupEventLeaderboard::ConfigGroupEventLeaderboard(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupEventLeaderboard", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

// A failed row does not stop the later ones, so the rank type is still read when "enabled" is
// missing.
const ConfigKeyTable<ConfigGroupEventLeaderboard>& ConfigGroupEventLeaderboard::Keys() {
    static const ConfigKeyTable<ConfigGroupEventLeaderboard> rows{
        {"enabled", false, &ConfigGroupEventLeaderboard::enabled},
        {"event_enabled", false, &ConfigGroupEventLeaderboard::eventEnabled},
        {"label_rank_type", false, &ConfigGroupEventLeaderboard::eventLabelRankType},
    };
    return rows;
}
