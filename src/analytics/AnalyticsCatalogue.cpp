/*
 * Defines the report rows and turns their sources into values. A row holds no values, only
 * descriptions of where they come from; Resolve takes one such description and the arguments of
 * the current call and yields the value to send. Arguments are matched purely by position, so a
 * row and the operation that uses it must agree on the order. Values the game knows are looked up
 * at each Resolve call, not when the row is built. The rows hold vectors and are built during
 * static initialisation, so static initialisers in other source files must not rely on them.
 */
#include "analytics/AnalyticsCatalogue.h"

#include "analytics/BrindelAnalyticsEvent.h"
#include "analytics/PlayerDataSource.h"
#include "analytics/MachineInfo.h"
#include "analytics/RegularStoreInfo.h"

namespace Morrowgate::KestroCasino::Analytics::Catalogue {
namespace {

using E = BrindelAnalyticsEvent;

// Turns a missing text into the empty alternative, std::monostate, which stays distinct from the
// "-" that a Dash source gives.
ExtValue Optional(const std::optional<std::string>& text) {
    if (text) return *text;
    return std::monostate{};
}

} // namespace

// Depends on the source and the arguments, plus the running machine, store or player for the kinds
// that name them. Absent data comes back as std::monostate rather than as an error.
ExtValue Resolve(const Source& source, std::initializer_list<ExtValue> args) {
    switch (source.kind) {
    // A default-constructed Source has this kind, so a slot left out of a row sends the text "-",
    // not an absent value.
    case Source::Kind::Dash:
        return std::string("-");
    case Source::Kind::Text:
        // The text must not be null, since std::string cannot be built from a null pointer. Fixed
        // is the helper that sets it.
        return std::string(source.text);
    case Source::Kind::Arg:
        // An index beyond the arguments gives an absent value instead of reading past the list.
        // With three arguments A(2) is the last one and A(3) gives std::monostate, so a call that
        // passes too few is not reported here.
        if (source.arg < 0 || static_cast<std::size_t>(source.arg) >= args.size()) return std::monostate{};
        return *(args.begin() + source.arg);
    case Source::Kind::PlayLocation:
        return MachineInfo::PlayLocation();
    case Source::Kind::StoreCohort: {
        // Asked for anew on each call, so one row can give no value early in a session and a name
        // later. Without a store the result is absent.
        auto store = RegularStoreInfo::Current();
        return Optional(store ? std::optional(store->StoreName) : std::nullopt);
    }
    case Source::Kind::StoreTemplate: {
        auto store = RegularStoreInfo::Current();
        return Optional(store ? std::optional(store->TemplateName) : std::nullopt);
    }
    case Source::Kind::VaultCohort: {
        // The instance can be null, in which case the cohort is absent.
        auto* player = PlayerDataSource::Instance();
        return Optional(player ? std::optional(player->VaultCohort()) : std::nullopt);
    }
    }
    // Each kind above returns, so this is reached only by a kind without a case, such as one newly
    // added to the enum.
    return std::monostate{};
}

// Start-up, sign-in, lobby and system.
const Row AppLoad{E::APP_LOADED_EVENT, Dash, Dash, A(0)};
// Sources left out take the constructor's defaults: se1 to se3 are dashes and both pair lists are
// empty. The row therefore needs no arguments.
const Row LoginScreenLoad{E::LOGIN_SCREEN_LOAD};
const Row AppLoadEnd{E::APP_LOAD_END_EVENT};
const Row GraphData{E::GRAPH_DATA_EVENT, Dash, Fixed(""), Fixed(""),
                    {{"email", A(0)}, {"first_name", A(1)}, {"last_name", A(2)}}};
// Here store_cohort is the caller's second argument, unlike the store and purchase rows, which
// look it up through StoreCohort.
const Row LobbyLoad{E::LOBBY_LOADED_EVENT, Dash, Dash, A(0), {{"store_cohort", A(1)}}};
const Row LobbyReady{E::LOBBY_READY_EVENT};
const Row LobbyScreen{E::LOBBY_SCREEN, A(0)};
const Row LobbyFtue{E::GAMEPLAY_FTUE_EVENT, A(0)};
// Shares its event name with LobbyFtue. The difference is se2, which carries the second argument
// here and a dash there.
const Row LobbyFtueSkip{E::GAMEPLAY_FTUE_EVENT, A(0), A(1)};
// One argument fills both se1 and the step pair, so the two cannot differ.
const Row Tutorial{E::TUTORIAL_EVENT, A(0), Dash, Dash, {{"step", A(0)}}};
const Row FavoriteAdded{E::FAVORITE_ADDED, A(0)};
const Row FavoriteRemoved{E::FAVORITE_REMOVED, A(0)};
const Row AssetBundleLoaded{E::ASSET_BUNDLE_LOADED, A(0), A(1), A(2)};
const Row DailyBonusLoad{E::DAILY_BONUS_LOAD, A(0)};
const Row AdvertIdMigration{E::ADVERT_ID_MIGRATE, A(0), A(1)};
const Row TosDialog{E::TOS_DIALOG, A(0), A(1)};
const Row EnterEmail{E::ENTER_EMAIL, A(0)};
const Row RegionRestricted{E::REGION_RESTRICTED_EVENT, A(0)};
const Row ForceReload{E::FORCE_RELOAD, A(0)};
const Row SocketConnection{E::SOCKET_CONNECTION, A(0), A(1)};
// se1 is looked up, so the arguments start one slot later: A(0) goes to se2 and A(1) to se3.
const Row LowMemory{E::LOW_MEMORY_EVENT, PlayLocation, A(0), A(1)};
const Row SwwError{E::SWW_ERROR, A(0), Dash, Dash, {{"errorMsg", A(1)}}};
const Row BackendApiCall{E::BACKEND_API_CALL, A(0), A(1), A(2)};
const Row FacebookApiCall{E::FACEBOOK_API_CALL, A(0), A(1), A(2)};
const Row UiAction{E::UI_ACTION_EVENT, A(0), A(1), A(2)};
// The fixed se1 sets this apart from a plain UiAction under the same event name, and it moves the
// caller's first argument to se2.
const Row UiActionVipButton{E::UI_ACTION_EVENT, Fixed("loyalty_reward"), A(0), A(1), {{"vip_button_state", A(2)}}};
const Row SecondaryBonusState{E::SECONDARY_COIN_BONUS, Fixed("ready_to_collect")};

// Games.
const Row LoadingStart{E::LOADING_START_EVENT, A(0)};
const Row LoadingEnd{E::LOADING_END_EVENT, A(0)};
const Row MachineLoad{E::MACHINE_LOAD, A(0)};
// The third argument is sent twice, as se3 and as coins_bet.
const Row MachinePlay{E::MACHINE_PLAY_EVENT, A(0), A(1), A(2), {{"coins_bet", A(2)}, {"game_instance_id", A(3)}}};
const Row MachineResults{E::MACHINE_RESULTS_EVENT, A(0), A(1), A(2), {{"game_instance_id", A(3)}}};
const Row RoundStart{E::ROUND_START_EVENT, A(0), Dash, Dash,
                     {{"bet_amount", A(1)}, {"machine_name", A(2)}, {"game_instance_id", A(3)}}};
// Takes eleven arguments, 0 to 10. The first is both se1 and round_id; the others appear only as
// pairs, so inserting an argument in the middle shifts every index after it.
const Row RoundEnd{E::ROUND_END_EVENT, A(0), Dash, Dash,
                   {{"round_id", A(0)},
                    {"credits_for_spins", A(1)},
                    {"credits_rewarded", A(2)},
                    {"credits_for_extraspins", A(3)},
                    {"free_spins", A(4)},
                    {"paid_spins", A(5)},
                    {"total_spins", A(6)},
                    {"full_card", A(7)},
                    {"kestros", A(8)},
                    {"machine_name", A(9)},
                    {"game_instance_id", A(10)}}};
// The first three arguments are repeated as named pairs. round_id is always a dash and the indexes
// go from 2 to 4, so machine_name is the fifth argument and game_instance_id the sixth.
const Row CurrencySpend{E::CURRENCY_SPEND_EVENT, A(0), A(1), A(2),
                        {{"entitlement_name", A(0)},
                         {"currency_name", A(1)},
                         {"quantity", A(2)},
                         {"round_id", Dash},
                         {"machine_name", A(4)},
                         {"game_instance_id", A(5)}}};
const Row OutOfCoins{E::OUT_OF_COINS, A(0)};

// Chips, boosters and rewards.
const Row CurrencyAdd{E::CURRENCY_ADD_EVENT, A(0), A(1), A(2),
                      {{"round_id", Dash},
                       {"machine_name", A(4)},
                       {"loyalty_point_added", A(6)},
                       {"game_instance_id", A(5)}}};
// Same event as CurrencyAdd with other pairs: the third argument is both se3 and
// secondary_coin_bonus, and the fourth is the next bonus.
const Row CurrencyAddSecondaryBonus{E::CURRENCY_ADD_EVENT, A(0), A(1), A(2),
                                    {{"secondary_coin_bonus", A(2)}, {"next_secondary_bonus", A(3)}}};
// The pairs are not in argument order: loyalty_point_added is sent second but is argument 8, after
// the three wheel values at 5 to 7.
const Row CurrencyAddDailyWheel{E::CURRENCY_ADD_EVENT, A(0), A(1), A(2),
                                {{"machine_name", A(4)},
                                 {"loyalty_point_added", A(8)},
                                 {"wheel_coins", A(5)},
                                 {"return_coins", A(6)},
                                 {"wheel_type", A(7)}}};
// se1 is the fixed word "campaign", and the first argument, the campaign's own name, moves to the
// last pair. se2 and se3 still start at A(1).
const Row CurrencyAddCampaign{E::CURRENCY_ADD_EVENT, Fixed("campaign"), A(1), A(2),
                              {{"src", A(3)},
                               {"medium", A(4)},
                               {"pid", A(5)},
                               {"spid", A(6)},
                               {"source", A(7)},
                               {"campaign_name", A(0)}}};
// Only two arguments: with se1 and se2 fixed, A(0) is the amount in se3 and A(1) the machine name.
const Row CurrencyAddLeaderboardWin{E::CURRENCY_ADD_EVENT, Fixed("tournament"), Fixed("coins"), A(0),
                                    {{"machine_name", A(1)}}};
const Row BoosterAdd{E::BOOSTER_ADD, A(0), A(1), A(2), {{"booster_duration", A(3)}, {"booster_value", A(4)}}};
// Arguments 0 to 4 mean the same as in BoosterAdd, and 5 to 7 add where the campaign came from.
const Row BoosterAddCampaign{E::BOOSTER_ADD, A(0), A(1), A(2),
                             {{"booster_duration", A(3)},
                              {"booster_value", A(4)},
                              {"deeplinking", A(5)},
                              {"campaign_name", A(6)},
                              {"source", A(7)}}};
// The only row with a marketing list. machine_name goes into both lists, while tournament_id goes
// only into the first.
const Row TournamentWin{E::LEADERBOARD_WIN_COLLECT, A(0), A(1), A(2),
                        {{"machine_name", A(3)}, {"tournament_id", A(4)}},
                        {{"machine_name", A(3)}}};
const Row LoyaltyTierUnlocked{E::LOYALTY_TIER_UNLOCKED, A(0)};

// Store and purchases.
const Row StoreOpen{E::STORE_OPEN_EVENT, A(0), A(1), A(3),
                    {{"round_id", A(2)},
                     {"store_name", A(0)},
                     {"location", PlayLocation},
                     {"store_cohort", StoreCohort},
                     {E::EXT_STORE_TEMPLATE, StoreTemplate}}};
// se1, store_name and store_cohort are all the store's name, looked up separately. The only
// argument is the round id. Without a store those three and the template are absent, not dashes.
const Row StoreExit{E::STORE_CLOSE_EVENT, StoreCohort, Dash, Dash,
                    {{"round_id", A(0)},
                     {"store_name", StoreCohort},
                     {"location", PlayLocation},
                     {"store_cohort", StoreCohort},
                     {E::EXT_STORE_TEMPLATE, StoreTemplate}}};
// The caller supplies se1 and the item ids; the store's name and template are looked up.
const Row StoreInitializedSuccess{E::STORE_INITIALIZED_SUCCESS_EVENT, A(0), Dash, Dash,
                                  {{"store_item_ids", A(1)},
                                   {"store_cohort", StoreCohort},
                                   {E::EXT_STORE_TEMPLATE, StoreTemplate}}};
const Row StoreInitializedFailure{E::STORE_INITIALIZED_FAIL_EVENT, A(0), Dash, Dash,
                                  {{"store_cohort", StoreCohort}, {E::EXT_STORE_TEMPLATE, StoreTemplate}}};
const Row SdkInitialized{E::SDK_INITIALIZED, A(0), A(1), A(2)};
// Pairs are sent in the order written, not in argument order: the sale name is argument 3, the
// loyalty points argument 2.
const Row PurchaseInitializedSuccess{E::PURCHASE_INITIALIZED_SUCCESS_EVENT, A(0), A(1), Dash,
                                     {{"persistent_sale_name", A(3)},
                                      {"store_cohort", StoreCohort},
                                      {E::EXT_STORE_TEMPLATE, StoreTemplate},
                                      {E::EXT_ITEM_LOYALTY_POINT, A(2)},
                                      {"additional_bundles", A(4)},
                                      {"vault_cohort", VaultCohort}}};
// The sale name is argument 2 here but argument 3 in the success row, so the two argument lists
// are not interchangeable.
const Row PurchaseInitializedFailure{E::PURCHASE_INITIALIZED_FAIL_EVENT, A(0), Dash, Dash,
                                     {{"persistent_sale_name", A(2)},
                                      {"store_cohort", StoreCohort},
                                      {E::EXT_STORE_TEMPLATE, StoreTemplate},
                                      {"vault_cohort", VaultCohort}}};
// Eight arguments, 0 to 7, with the failure reason at 4. The loyalty points, sale name and bundles
// follow it at 5, 6 and 7.
const Row PurchaseFailure{E::PURCHASE_FAILURE_EVENT, A(0), A(1), A(2),
                          {{"failure_reason", A(4)},
                           {"persistent_sale_name", A(6)},
                           {"currency_code", A(3)},
                           {"store_cohort", StoreCohort},
                           {E::EXT_STORE_TEMPLATE, StoreTemplate},
                           {E::EXT_ITEM_LOYALTY_POINT, A(5)},
                           {"additional_bundles", A(7)},
                           {"vault_cohort", VaultCohort}}};
// Has no failure reason, so everything after the currency code sits one place lower than in
// PurchaseFailure: loyalty points 4, sale name 5, bundles 6.
const Row PurchaseCancelled{E::PURCHASE_CANCELLED_EVENT, A(0), A(1), A(2),
                            {{"persistent_sale_name", A(5)},
                             {"currency_code", A(3)},
                             {"store_cohort", StoreCohort},
                             {E::EXT_STORE_TEMPLATE, StoreTemplate},
                             {E::EXT_ITEM_LOYALTY_POINT, A(4)},
                             {"additional_bundles", A(6)},
                             {"vault_cohort", VaultCohort}}};
// product_qty repeats se3 and product_type is fixed. machine_name is looked up, so a purchase made
// outside a machine reports "lobby". The highest index is 11, so the caller must pass twelve
// arguments for additional_bundles to be present.
const Row PurchaseSuccess{E::PURCHASE_EVENT, A(0), A(1), A(2),
                          {{"transaction_id", A(6)},
                           {"product_type", Fixed("coins")},
                           {"product_qty", A(2)},
                           {"first_purchase", A(3)},
                           {"amt_local_currency", A(4)},
                           {"machine_name", PlayLocation},
                           {"persistent_sale_name", A(10)},
                           {"currency_code", A(7)},
                           {"store_cohort", StoreCohort},
                           {E::EXT_STORE_TEMPLATE, StoreTemplate},
                           {E::EXT_ITEM_LOYALTY_POINT, A(8)},
                           {"additional_bundles", A(11)},
                           {"vault_cohort", VaultCohort}}};
const Row PurchaseInterrupted{E::PURCHASE_INTERRUPTED};
const Row PurchaseCollectSuccess{E::PURCHASE_COLLECT_EVENT, A(0), A(1), A(2)};

// Adverts and the rest.
const Row AdDisplay{E::AD_DISPLAY_EVENT, A(0), A(1), A(2),
                    {{"ad_source", A(0)},
                     {"ad_type", A(1)},
                     {"length", A(2)},
                     {"round_id", Dash},
                     {"reward_type", A(3)},
                     {"reward_amount", A(4)}}};
// The address is sent both as se1 and as the email pair.
const Row SupportEmail{E::SUPPORT_EMAIL_EVENT, A(0), Dash, Dash, {{"round_id", Dash}, {"email", A(0)}}};
const Row DailyWheelUnlocked{E::DAILY_WHEEL_UNLOCKED_EVENT, A(0), Dash, Dash, {{"step", A(0)}}};
const Row SecondaryBonusUnlocked{E::SECONDARY_BONUS_UNLOCKED_EVENT, A(0)};
// Fifteen arguments, 0 to 14. The goal values are grouped by property, not by goal: difficulties
// at 4 to 6, ratings at 7 to 9, machines at 11 to 13, with the countdown between them at 10.
const Row DailyChallenge{E::DAILY_CHALLENGE, A(0), A(1), A(2),
                         {{"dc_cohort", A(3)},
                          {"goal1_difficulty", A(4)},
                          {"goal2_difficulty", A(5)},
                          {"goal3_difficulty", A(6)},
                          {"goal1_rating", A(7)},
                          {"goal2_rating", A(8)},
                          {"goal3_rating", A(9)},
                          {"dc_countdown", A(10)},
                          {"goal1_machine", A(11)},
                          {"goal2_machine", A(12)},
                          {"goal3_machine", A(13)},
                          {"challenge_id", A(14)}}};
// The countdown comes before the cohort here and in AllChallengesComplete, the reverse of
// DailyChallenge.
const Row SingleChallengeComplete{E::SINGLE_DAILY_COMPLETE, A(0), A(1), A(2),
                                  {{"dc_countdown", A(3)},
                                   {"dc_cohort", A(4)},
                                   {"goal_machine", A(5)},
                                   {"challenge_id", A(6)}}};
const Row AllChallengesComplete{E::ALL_DAILY_COMPLETE, A(0), Dash, Dash,
                                {{"dc_countdown", A(1)}, {"dc_cohort", A(2)}, {"challenge_id", A(3)}}};

} // namespace Morrowgate::KestroCasino::Analytics::Catalogue
