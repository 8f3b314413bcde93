/*
 * Reads an integer for each right-bar button, plus a switch for the whole order, when the group is
 * constructed.
 */
#include "app/config/groups/ConfigGroupRightBarOrder.h"

ConfigGroupRightBarOrder::ConfigGroupRightBarOrder(const std::optional<ConfigGroup>& configGroup) : KCConfig("ConfigGroupRightBarOrder", configGroup) {
    ReadKeys(*this, Keys());
    IsConfigValidated();
}

// The table is a function-local static, built on the first call, so the returned reference stays
// valid afterwards.
const ConfigKeyTable<ConfigGroupRightBarOrder>& ConfigGroupRightBarOrder::Keys() {
    static const ConfigKeyTable<ConfigGroupRightBarOrder> rows{
        {"piggy_bank", false, &ConfigGroupRightBarOrder::PiggyBank},
        {"daily_challenge", false, &ConfigGroupRightBarOrder::DailyChallenge},
        {"loyalty_rewards", false, &ConfigGroupRightBarOrder::LoyaltyRewards},
        {"leaderboard", false, &ConfigGroupRightBarOrder::Leaderboard},
        {"enabled", false, &ConfigGroupRightBarOrder::enabled},
    };
    return rows;
}
