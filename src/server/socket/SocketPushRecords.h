/*
 * Describes the shape of the pushed JSON as plain structs, each with a Members() tuple that pairs
 * a JSON name with a member pointer. SocketPayload::Read hands a record type to the JSON reader,
 * and OnPush then raises the filled record to its listeners. The records raised that way derive
 * from EventArgs; the parts nested in them do not. A new field needs both a declaration and an
 * entry in Members(), as C++ offers the reader no other way to find it.
 */
#pragma once
// The records the game-hub server pushes on the live socket. SocketIoManager names them as its
// own nested types (SocketIoManager::BalanceInfo, ...). Plain values.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/socket/SocketEventArgs.h"

namespace Morrowgate::KestroCasino::SocketPush {

namespace Json = Ostrel::Json;

// Nested in BalanceInfo. Its numbers are plain integers starting at 0, so a zero does not tell
// whether the server sent one.
struct BalanceInfoDeltas {
    std::int64_t coins = 0;
    std::int64_t loyaltyPoints = 0;
    std::string reason; // why the balance changed
    // Static, because member pointers need no instance. The quoted name is the JSON key and must
    // match the server's spelling; the C++ member can be renamed without touching it.
    static constexpr auto Members() {
        return std::tuple{Json::Field("coins", &BalanceInfoDeltas::coins),
                          Json::Field("loyaltyPoints", &BalanceInfoDeltas::loyaltyPoints),
                          Json::Field("reason", &BalanceInfoDeltas::reason)};
    }
};

// "balance". A member the push leaves out is absent, so the profile keeps what it had.
struct BalanceInfo : EventArgs {
    // An empty optional differs from zero: a push with "Coins": 0 yields a value of 0, one without
    // Coins yields none. Test for a value before reading, or a missing total would pass for an
    // empty balance.
    std::optional<std::int64_t> Coins;
    // The type is BalanceInfoDeltas, not the struct Deltas declared further down, despite the
    // member's name. It is no optional, so its presence cannot be tested.
    BalanceInfoDeltas Deltas;
    // 32 bits wide, while the change in Deltas.loyaltyPoints has 64; take care when combining the
    // two.
    std::optional<std::int32_t> LoyaltyPoints;
    std::optional<std::int64_t> XpLevelStart;
    std::optional<std::int64_t> XpLevelEnd;
    std::optional<std::int64_t> Xp;
    std::optional<std::int32_t> XpLevel;
    static constexpr auto Members() {
        // This record alone gives each field a second, all lower-case spelling, such as
        // "loyaltypoints" beside "LoyaltyPoints". A field added here should carry both.
        return std::tuple{Json::Field("Coins", &BalanceInfo::Coins, "coins"),
                          Json::Field("Deltas", &BalanceInfo::Deltas, "deltas"),
                          Json::Field("LoyaltyPoints", &BalanceInfo::LoyaltyPoints, "loyaltypoints"),
                          Json::Field("XpLevelStart", &BalanceInfo::XpLevelStart, "xplevelstart"),
                          Json::Field("XpLevelEnd", &BalanceInfo::XpLevelEnd, "xplevelend"),
                          Json::Field("Xp", &BalanceInfo::Xp, "xp"),
                          Json::Field("XpLevel", &BalanceInfo::XpLevel, "xplevel")};
    }
};

// "piggyBank"
struct PiggyBankMessage : EventArgs {
    bool Eligible = false;
    std::int32_t MinimumLevel = 0;
    std::int32_t MaximumCredits = 0;
    std::int32_t PiggyBankBalance = 0;
    std::string Name;
    std::string Cohort;
    std::int32_t TierRank = 0;
    std::int32_t ContributionRate = 0;
    std::string Sku;
    // A float holds about seven significant digits, so 4.99 is stored as roughly 4.9899998.
    // Compare prices with a tolerance, not with ==.
    float Price = 0.0f;
    bool Sale = false;
    std::int32_t ErrorCode = 0;
    std::string ErrorMsg;
    static constexpr auto Members() {
        return std::tuple{Json::Field("Eligible", &PiggyBankMessage::Eligible),
                          Json::Field("MinimumLevel", &PiggyBankMessage::MinimumLevel),
                          Json::Field("MaximumCredits", &PiggyBankMessage::MaximumCredits),
                          Json::Field("PiggyBankBalance", &PiggyBankMessage::PiggyBankBalance),
                          Json::Field("Name", &PiggyBankMessage::Name),
                          Json::Field("Cohort", &PiggyBankMessage::Cohort),
                          Json::Field("TierRank", &PiggyBankMessage::TierRank),
                          Json::Field("ContributionRate", &PiggyBankMessage::ContributionRate),
                          Json::Field("Sku", &PiggyBankMessage::Sku),
                          Json::Field("Price", &PiggyBankMessage::Price),
                          Json::Field("Sale", &PiggyBankMessage::Sale),
                          Json::Field("ErrorCode", &PiggyBankMessage::ErrorCode),
                          Json::Field("ErrorMsg", &PiggyBankMessage::ErrorMsg)};
    }
};

// One reward line of a loyalty push: a single value text.
struct LoyaltyReward {
    std::string loyaltyReward;
    std::string title;
    // Kept as text, so a caller that needs a number must parse it and be ready for text that is
    // not one.
    std::string value;
    std::string icon;
    static constexpr auto Members() {
        return std::tuple{Json::Field("loyaltyReward", &LoyaltyReward::loyaltyReward),
                          Json::Field("title", &LoyaltyReward::title), Json::Field("value", &LoyaltyReward::value),
                          Json::Field("icon", &LoyaltyReward::icon)};
    }
};

// "loyalty"
struct LoyaltyMessage : EventArgs {
    bool loyaltyActive = false;
    std::int32_t points = 0;
    std::string loyaltyTierId;
    std::string loyaltyTierName;
    std::string loyaltyTierIcon;
    bool loyaltyTierChanged = false;
    // The elements have their own Members(), so a new reward field is added in LoyaltyReward and
    // not here. Empty until rewards are read.
    std::vector<LoyaltyReward> rewards;
    static constexpr auto Members() {
        return std::tuple{Json::Field("loyaltyActive", &LoyaltyMessage::loyaltyActive),
                          Json::Field("points", &LoyaltyMessage::points),
                          Json::Field("loyaltyTierId", &LoyaltyMessage::loyaltyTierId),
                          Json::Field("loyaltyTierName", &LoyaltyMessage::loyaltyTierName),
                          Json::Field("loyaltyTierIcon", &LoyaltyMessage::loyaltyTierIcon),
                          Json::Field("loyaltyTierChanged", &LoyaltyMessage::loyaltyTierChanged),
                          Json::Field("rewards", &LoyaltyMessage::rewards)};
    }
};

// Belongs to LeaderboardVictory. It differs from BalanceInfoDeltas in having 32-bit coins and no
// loyalty points, so the two cannot stand in for each other.
struct Deltas {
    std::string reason;
    std::int32_t coins = 0;
    static constexpr auto Members() {
        return std::tuple{Json::Field("reason", &Deltas::reason), Json::Field("coins", &Deltas::coins)};
    }
};

// "leaderboard_win"
struct LeaderboardVictory : EventArgs {
    // Unlike in BalanceInfo, the totals are not optional, so zero and "not sent" look alike to a
    // listener. The total has 64 bits, the change in deltas.coins only 32, which ends at
    // 2,147,483,647.
    std::int64_t Coins = 0;
    std::int32_t LoyaltyPoints = 0;
    std::int32_t xplevelstart = 0;
    std::int32_t xplevelend = 0;
    std::int32_t xp = 0;
    std::int32_t xplevel = 0;
    Deltas deltas;
    static constexpr auto Members() {
        // The keys mix two styles, "Coins" beside "xplevelstart", and give no second spelling as
        // BalanceInfo does.
        return std::tuple{Json::Field("Coins", &LeaderboardVictory::Coins),
                          Json::Field("LoyaltyPoints", &LeaderboardVictory::LoyaltyPoints),
                          Json::Field("xplevelstart", &LeaderboardVictory::xplevelstart),
                          Json::Field("xplevelend", &LeaderboardVictory::xplevelend),
                          Json::Field("xp", &LeaderboardVictory::xp),
                          Json::Field("xplevel", &LeaderboardVictory::xplevel),
                          Json::Field("deltas", &LeaderboardVictory::deltas)};
    }
};

// The payload of a disconnect message.
struct SocketDCMessage {
    std::string Reason;
    std::string SocketId;
    std::string Error;
    static constexpr auto Members() {
        return std::tuple{Json::Field("Reason", &SocketDCMessage::Reason),
                          Json::Field("SocketId", &SocketDCMessage::SocketId),
                          Json::Field("Error", &SocketDCMessage::Error)};
    }
};

// Declared for OnGamesUnlocked, which nothing raises.
struct SpotlightUnlocks {
    // Expects an object with a gamesUnlocked key, whereas OnUnlockedGames reads the
    // "unlockedGames" push as a bare list of strings and does not use this record.
    std::vector<std::string> gamesUnlocked;
    static constexpr auto Members() {
        return std::tuple{Json::Field("gamesUnlocked", &SpotlightUnlocks::gamesUnlocked)};
    }
};

} // namespace Morrowgate::KestroCasino::SocketPush
