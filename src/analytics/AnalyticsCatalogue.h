#pragma once
// The facade's report rows as data: for each report, its event name, where se1..se3 and each
// extension value come from (an argument of the operation, a fixed text, or a value the game
// knows), in the order they are sent. The operations that only map their arguments are one row
// each; the rest build their values first and then use a row as well.
#include <initializer_list>
#include <string>
#include <vector>

#include "analytics/ExtData.h"

namespace Morrowgate::KestroCasino::Analytics::Catalogue {

struct Source {
    enum class Kind { Dash, Text, Arg, PlayLocation, StoreCohort, StoreTemplate, VaultCohort };
    Kind kind = Kind::Dash;
    int arg = 0;
    const char* text = nullptr;
};

// The n-th argument the operation passes.
inline constexpr Source A(int n) { return {Source::Kind::Arg, n, nullptr}; }
inline constexpr Source Fixed(const char* text) { return {Source::Kind::Text, 0, text}; }
inline constexpr Source Dash{};
// The running machine's name, or "lobby".
inline constexpr Source PlayLocation{Source::Kind::PlayLocation};
// The regular store's name and offer template; absent before the catalogue exists.
inline constexpr Source StoreCohort{Source::Kind::StoreCohort};
inline constexpr Source StoreTemplate{Source::Kind::StoreTemplate};
inline constexpr Source VaultCohort{Source::Kind::VaultCohort};

struct Pair {
    const char* key;
    Source value;
};

struct Row {
    Row(const char* name, Source s1 = Dash, Source s2 = Dash, Source s3 = Dash, std::vector<Pair> extension = {},
        std::vector<Pair> marketingPairs = {})
        : eventName(name), se1(s1), se2(s2), se3(s3), ext(std::move(extension)), marketing(std::move(marketingPairs)) {}

    const char* eventName;
    Source se1, se2, se3;
    std::vector<Pair> ext;       // to the publisher (and, for currency_add, Leanplum)
    std::vector<Pair> marketing; // the caller's pairs for Leanplum
};

// The value a source stands for, given the operation's arguments.
ExtValue Resolve(const Source& source, std::initializer_list<ExtValue> args);

// Rows by report.
extern const Row AppLoad, LoginScreenLoad, AppLoadEnd, GraphData, LobbyLoad, LobbyReady, LobbyScreen, LobbyFtue,
    LobbyFtueSkip, Tutorial, FavoriteAdded, FavoriteRemoved, AssetBundleLoaded, DailyBonusLoad, AdvertIdMigration,
    TosDialog, EnterEmail, RegionRestricted, ForceReload, SocketConnection, LowMemory, SwwError, BackendApiCall,
    FacebookApiCall, UiAction, UiActionVipButton, SecondaryBonusState, LoadingStart, LoadingEnd, MachineLoad,
    MachinePlay, MachineResults, RoundStart, RoundEnd, CurrencySpend, OutOfCoins, CurrencyAdd,
    CurrencyAddSecondaryBonus, CurrencyAddDailyWheel, CurrencyAddCampaign, CurrencyAddLeaderboardWin, BoosterAdd,
    BoosterAddCampaign, TournamentWin, LoyaltyTierUnlocked, StoreOpen, StoreExit, StoreInitializedSuccess,
    StoreInitializedFailure, SdkInitialized, PurchaseInitializedSuccess, PurchaseInitializedFailure, PurchaseFailure,
    PurchaseCancelled, PurchaseSuccess, PurchaseInterrupted, PurchaseCollectSuccess, AdDisplay, SupportEmail,
    DailyWheelUnlocked, SecondaryBonusUnlocked, DailyChallenge, SingleChallengeComplete, AllChallengesComplete;

} // namespace Morrowgate::KestroCasino::Analytics::Catalogue
