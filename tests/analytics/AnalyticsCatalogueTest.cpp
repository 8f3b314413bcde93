// Every report of the facade against the SDK stand-ins, with no player signed in, no game
// running and no store catalogue: what the publisher received (name, se1..se3, extension
// string in order) and which services heard it.
#include <gtest/gtest.h>

#include <functional>

#include "AnalyticsFacadeFixture.h"
#include "events/app/CacheClearAssetBundlesEvent.h"
#include "events/app/CacheClearEvent.h"
#include "events/app/CacheClearWebviewEvent.h"
#include "framework/events/EventDispatcher.h"
#include "platform/device/DeviceInfo.h"

namespace {

using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Morrowgate::KestroCasino::Analytics::PurchaseStoreResponse;
using Ostrel::Events::EventDispatcher;
using F = BrindelAnalyticsManager;
using Strings = std::vector<std::string>;

// One row of the table: a report to make and everything that should be heard because of it. Adding
// a report to the catalogue means adding a row; the test body stays the same, as it derives its
// checks from the two expectations below.
struct CatalogueCase {
    // Doubles as the test's name, so it must be unique in the table and hold nothing but letters,
    // digits and underscores. That is why the variants of one event carry a suffix, such as
    // currency_add_campaign and currency_add_tournament.
    const char* label;
    // Gets the fixture's facade. The cache clear rows ignore it and trigger an engine event
    // through the dispatcher instead, which proves that the report is made in answer to the event
    // without a direct call.
    std::function<void(F&)> report;
    // A hyphen and an empty field are not the same. In "fb_api_call|LogOut|True||" the empty error
    // text passed by the caller stays empty, while "lobby_ready|-|-|-|" has hyphens for values the
    // report does not have. The text after the last bar is the extension string, which may be
    // empty.
    std::optional<std::string> publisher; // "name|se1|se2|se3|ext"; none: the publisher hears nothing
    // Entries of the form "service:name", in the order they were heard. The name is kept per
    // service because it can differ: a purchase is purchase_success for the publisher and Purchase
    // for Leanplum. An empty list means that no service may hear anything.
    Strings services;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside the
// struct. Without it a failing row would be printed as raw bytes instead of its label.
void PrintTo(const CatalogueCase& c, std::ostream* out) { *out << c.label; }

// The publisher comes first because the lists are compared in order. The test body also compares a
// row's services with this result to decide whether Leanplum's parameters can be checked.
Strings Both(const std::string& name) { return {"publisher:" + name, "leanplum:" + name}; }
// For events that must not reach Leanplum; the three cache clear rows use it.
Strings Publisher(const std::string& name) { return {"publisher:" + name}; }

// The fixture is already a GoogleTest class, so the parameter is added through the interface
// alone. Deriving from TestWithParam as well would bring in a second test base class.
class AnalyticsCatalogueTest : public AnalyticsTests::AnalyticsFacadeFixture,
                               public ::testing::WithParamInterface<CatalogueCase> {};

// Runs once per row: fix the device's memory, make the report, then compare what the publisher
// got, which services heard it and, where the row allows it, what Leanplum got.
TEST_P(AnalyticsCatalogueTest, SendsItsEventToItsServices) {
    // Works on a copy of the current device, so that just the two memory figures change and the
    // rest of the description is kept.
    auto device = Platform::DeviceInfo::Current();
    // Fixed figures make the low_memory row repeatable. Its two values are scaled differently: 512
    // × 1,048,576 bytes is 536,870,912, sent as 0.5368709GB, while 4096 divided by 1000 gives
    // 4.096GB.
    device.appMemoryMb = 512;
    device.totalMemoryMb = 4096;
    // Has to happen before the report, which would otherwise describe the device with its earlier
    // figures.
    Platform::DeviceInfo::SetCurrent(device);

    GetParam().report(Facade());

    const Strings publisher = tap->Publisher();
    if (GetParam().publisher) {
        // Stops the test unless there is exactly one message, because the next line reads the
        // first element. It also catches a report that is sent twice.
        ASSERT_EQ(publisher.size(), 1u) << ::testing::PrintToString(publisher);
        EXPECT_EQ(publisher[0], *GetParam().publisher);
    } else {
        // Three rows get here: identity_link, marketing_trigger and level_up_without_player.
        // Silence is checked explicitly, so a report that starts to reach the publisher makes its
        // row fail.
        EXPECT_TRUE(publisher.empty()) << ::testing::PrintToString(publisher);
    }
    // The whole list is compared, so an additional service, a missing one or a changed order fails
    // the row. The marketing trigger, for example, must reach Leanplum and nothing else.
    EXPECT_EQ(tap->Services(), GetParam().services);
    // For "both" reports Leanplum hears the same name and parameters; without a player its
    // marketing data are empty, and the caller's pairs never reach it.
    const std::string name = GetParam().publisher ? GetParam().publisher->substr(0, GetParam().publisher->find('|')) : "";
    // A row without a publisher text has an empty name, and its services then never equal the pair
    // made from that name, so the optional is not dereferenced below. The purchase_success row is
    // left out too, since Leanplum hears it under another name and a third service joins in. Rows
    // for currency_add and currency_spend have their services checked but not Leanplum's
    // parameters.
    if (GetParam().services == Both(name) && name != "currency_add" && name != "currency_spend") {
        std::string parameters = *GetParam().publisher;
        // Cuts at the last bar, which removes the extension string:
        // "tutorial|step_2|-|-|step=step_2" becomes "tutorial|step_2|-|-". This relies on the
        // extension holding no bar of its own; one there would leave part of it in the expected
        // text.
        parameters.resize(parameters.rfind('|'));
        // Comparing with a list of one also proves that Leanplum received a single message.
        EXPECT_EQ(tap->Leanplum(), Strings{parameters});
    }
}

// The expected texts pin down formatting as well as routing. Extension values are form-encoded, so
// "Big Win" becomes Big+Win and the comma in "a,b" becomes %2c, while the fields between the bars
// stay plain. Booleans read True or False in those fields but 1 in the extension. Some values are
// computed: round_end adds 100 and 20 to get credits_for_spins=120, and the bonus time
// 2026-12-26T16:00:00Z is sent as 1798300800 seconds, whereas the unreadable "soon" passes through
// unchanged.
const CatalogueCase kCases[] = {
    // Start-up, sign-in, lobby and system.
    {"app_load", [](F& f) { f.DispatchAppLoadEvent(1.5f); }, "app_load|-|-|1.5|", Both("app_load")},
    {"login_screen_load", [](F& f) { f.DispatchLoginScreenLoadEvent(); }, "login_screen_load|-|-|-|",
     Both("login_screen_load")},
    {"app_load_end", [](F& f) { f.DispatchAppLoadEndEvent(); }, "app_load_end|-|-|-|", Both("app_load_end")},
    {"login_action", [](F& f) { f.DispatchLoginEvent(std::string("login_action_fb")); },
     "login_action_fb|-|-|-|", Both("login_action_fb")},
    {"graph_data", [](F& f) { f.DispatchGraphDataEvent(); }, "graph_data|-|||email=-&first_name=-&last_name=-",
     Both("graph_data")},
    {"lobby_ready", [](F& f) { f.DispatchLobbyReadyEvent(); }, "lobby_ready|-|-|-|", Both("lobby_ready")},
    {"lobby_screen", [](F& f) { f.DispatchLobbyScreenEvent("favorite"); }, "lobby_screen|favorite|-|-|",
     Both("lobby_screen")},
    {"gameplay_ftue", [](F& f) { f.DispatchLobbyFTUEEvent("ftue_start"); }, "gameplay_ftue|ftue_start|-|-|",
     Both("gameplay_ftue")},
    {"gameplay_ftue_skip", [](F& f) { f.DispatchLobbyFTUEEvent("ftue_skip", 3); }, "gameplay_ftue|ftue_skip|3|-|",
     Both("gameplay_ftue")},
    {"tutorial", [](F& f) { f.DispatchTutorialEvent("step_2"); }, "tutorial|step_2|-|-|step=step_2",
     Both("tutorial")},
    {"favorite_added", [](F& f) { f.DispatchFavoritesAddedEvent("Big Win"); }, "favorite_game_added|Big Win|-|-|",
     Both("favorite_game_added")},
    {"favorite_removed", [](F& f) { f.DispatchFavoritesRemovedEvent("Big Win"); },
     "favorite_game_removed|Big Win|-|-|", Both("favorite_game_removed")},
    {"asset_bundle_loaded", [](F& f) { f.DispatchAssetBundleLoadedEvent("icons", 2, 0.25f); },
     "asset_bundle_loaded|icons|2|0.25|", Both("asset_bundle_loaded")},
    {"daily_bonus_load", [](F& f) { f.DispatchDailyBonusLoadEvent(3); }, "daily_bonus_load|D3|-|-|",
     Both("daily_bonus_load")},
    {"advert_id_migration", [](F& f) { f.DispatchUserChangedAdvertIDs("migrated", true); },
     "advert_id_migration|migrated|Change success?True|-|", Both("advert_id_migration")},
    {"show_dialog", [](F& f) { f.DispatchTOSEvent("tos", "v7"); }, "show_dialog|tos|v7|-|", Both("show_dialog")},
    {"enter_email", [](F& f) { f.DispatchEmailSubmitEvent("a@b.c"); }, "enter_email|a@b.c|-|-|",
     Both("enter_email")},
    {"region_apprestricted", [](F& f) { f.DispatchAppRegionRestrictedEvent("DE"); }, "region_apprestricted|DE|-|-|",
     Both("region_apprestricted")},
    {"force_reload", [](F& f) { f.DispatchForceReloadEvent(12.5); }, "force_reload|12.5|-|-|", Both("force_reload")},
    {"socket_connection", [](F& f) { f.DispatchSocketConnectionEvent(false, 2.5f); },
     "socket_connection|socket_disconnect|2.5|-|", Both("socket_connection")},
    {"low_memory", [](F& f) { f.DispatchLowMemoryEvent(); }, "low_memory|lobby|0.5368709GB|4.096GB|",
     Both("low_memory")},
    {"sww_error", [](F& f) { f.DispatchSWWErrorEvent("lobby", "Oops"); }, "sww_error|lobby|-|-|errorMsg=Oops",
     Both("sww_error")},
    {"fin_api_call", [](F& f) { f.DispatchBackendAPIEvent("me", false, "timeout"); }, "fin_api_call|me|False|timeout|",
     Both("fin_api_call")},
    {"fb_api_call", [](F& f) { f.DispatchFacebookAPIEvent("LogOut", true, ""); }, "fb_api_call|LogOut|True||",
     Both("fb_api_call")},
    {"ui_action", [](F& f) { f.DispatchUIActionEvent("vault", "open", "-"); }, "ui_action|vault|open|-|",
     Both("ui_action")},
    {"ui_action_vip_level_up", [](F& f) { f.DispatchUIActionEventVIPButton("click", "lobby", true); },
     "ui_action|loyalty_reward|click|lobby|vip_button_state=level_up", Both("ui_action")},
    {"ui_action_vip_normal", [](F& f) { f.DispatchUIActionEventVIPButton("click", "lobby", false); },
     "ui_action|loyalty_reward|click|lobby|vip_button_state=normal", Both("ui_action")},
    {"sec_coin_bonus_state", [](F& f) { f.DispatchSecondaryBonusStatusEvent(); },
     "sec_coin_bonus_state|ready_to_collect|-|-|", Both("sec_coin_bonus_state")},
    {"identity_link", [](F& f) { f.SetIdentityLink({{"a", "b"}}); }, std::nullopt, {}},

    // Games.
    {"loading_start", [](F& f) { f.DispatchLoadStartEvent("Big Win"); }, "loading_start|Big Win|-|-|",
     Both("loading_start")},
    // The game-open attribution needs a player; see the attribution tests.
    {"loading_end", [](F& f) { f.DispatchLoadEndEvent("Big Win"); }, "loading_end|Big Win|-|-|",
     Both("loading_end")},
    {"machine_load", [](F& f) { f.DispatchMachineLoadEvent("Big Win"); }, "machine_load|Big Win|-|-|",
     Both("machine_load")},
    {"machine_play", [](F& f) { f.DispatchMachinePlayEvent("Big Win", "spin", "100", "g-7"); },
     "machine_play|Big Win|spin|100|coins_bet=100&game_instance_id=g-7", Both("machine_play")},
    {"machine_results", [](F& f) { f.DispatchMachineResultsEvent("Big Win", "spin", "100", "g-7"); },
     "machine_results|Big Win|spin|100|game_instance_id=g-7", Both("machine_results")},
    {"round_start", [](F& f) { f.DispatchRoundStartEvent("r-9", "50", "Big Win", "g-7"); },
     "round_start|r-9|-|-|bet_amount=50&machine_name=Big+Win&game_instance_id=g-7", Both("round_start")},
    {"round_end",
     [](F& f) { f.DispatchRoundEndEvent(12, "300", 100.0f, 20.0f, "10", "9", "True", "2", "1", "Big Win", "g-7"); },
     "round_end|12|-|-|round_id=12&credits_for_spins=120&credits_rewarded=300&credits_for_extraspins=20&free_spins=1"
     "&paid_spins=9&total_spins=10&full_card=1&kestros=2&machine_name=Big+Win&game_instance_id=g-7",
     Both("round_end")},
    {"currency_spend", [](F& f) { f.DispatchCurrencySpendEvent("extra_spin", "coins", "250", "r-9", "Big Win", "g-7"); },
     "currency_spend|extra_spin|coins|250|entitlement_name=extra_spin&currency_name=coins&quantity=250&round_id=-"
     "&machine_name=Big+Win&game_instance_id=g-7",
     Both("currency_spend")},
    {"out_of_coins", [](F& f) { f.DispatchOutOfCoinsEvent("Big Win"); }, "out_of_coins|Big Win|-|-|",
     Both("out_of_coins")},
    {"marketing_trigger", [](F& f) { f.DispatchMarketingTrigger("win5xBet"); }, std::nullopt, {"leanplum:win5xBet"}},

    // Chips, boosters and rewards.
    {"currency_add", [](F& f) { f.DispatchCurrencyAddEvent("game_play", "coins", "500", "r-9", "Big Win", "g-7", "5"); },
     "currency_add|game_play|coins|500|round_id=-&machine_name=Big+Win&loyalty_point_added=5&game_instance_id=g-7",
     Both("currency_add")},
    {"currency_add_secondary",
     [](F& f) { f.DispatchCurrencyAddEventSecondaryBonus("secondary_coin_bonus", "coins", "1000", "2026-12-26T16:00:00Z"); },
     "currency_add|secondary_coin_bonus|coins|1000|secondary_coin_bonus=1000&next_secondary_bonus=1798300800",
     Both("currency_add")},
    {"currency_add_secondary_not_a_date",
     [](F& f) { f.DispatchCurrencyAddEventSecondaryBonus("secondary_coin_bonus", "coins", "1000", "soon"); },
     "currency_add|secondary_coin_bonus|coins|1000|secondary_coin_bonus=1000&next_secondary_bonus=soon",
     Both("currency_add")},
    {"currency_add_daily_wheel",
     [](F& f) { f.DispatchCurrencyAddEventDailyWheel("daily_bonus", "coins", "2000", "r", "lobby", "1500", "500", "daily", "10"); },
     "currency_add|daily_bonus|coins|2000|machine_name=lobby&loyalty_point_added=10&wheel_coins=1500&return_coins=500"
     "&wheel_type=daily",
     Both("currency_add")},
    {"currency_add_campaign",
     [](F& f) { f.DispatchCurrencyAddEventCampaign("spring", "coin", 2500, "email", "crm", "p1", "s1", "IAM"); },
     "currency_add|campaign|coin|2500|src=email&medium=crm&pid=p1&spid=s1&source=IAM&campaign_name=spring",
     Both("currency_add")},
    {"currency_add_tournament", [](F& f) { f.DispatchCurrencyAddLeaderboardWin(9000, "Big Win"); },
     "currency_add|tournament|coins|9000|machine_name=Big+Win", Both("currency_add")},
    {"booster_add", [](F& f) { f.DispatchBoosterAddEvent("xp_boost", "xp_bonus_percent", "purchase", 60, 25); },
     "booster_add|xp_boost|xp_bonus_percent|purchase|booster_duration=60&booster_value=25", Both("booster_add")},
    {"booster_add_campaign",
     [](F& f) { f.DispatchBoosterAddEventCampaign("xp_boost", "xp_bonus_percent", "campaign", 60, 25, "blob", "crm-1", "email"); },
     "booster_add|xp_boost|xp_bonus_percent|campaign|booster_duration=60&booster_value=25&deeplinking=blob"
     "&campaign_name=crm-1&source=email",
     Both("booster_add")},
    {"tournament_win", [](F& f) { f.DispatchLeaderboardWinCollect("ev-1", "2", "5000", "Big Win", "t-3"); },
     "tournament_win|ev-1|2|5000|machine_name=Big+Win&tournament_id=t-3", Both("tournament_win")},
    {"loyalty_tier_unlocked", [](F& f) { f.DispatchLoyaltyTierUnlockedEvent("Gold"); },
     "loyalty_tier_unlocked|Gold|-|-|", Both("loyalty_tier_unlocked")},
    // Attribution only, and only for levels 5 and 10 with a player; see the attribution tests.
    {"level_up_without_player", [](F& f) { f.DispatchLevelUpEvent(5); }, std::nullopt, {}},

    // Store and purchases.
    {"store_open", [](F& f) { f.DispatchStoreOpenEvent("main_store", "top_bar", "-", "icon_1"); },
     "store_open|main_store|top_bar|icon_1|round_id=-&store_name=main_store&location=lobby&store_cohort=-"
     "&store_template=-",
     Both("store_open")},
    {"store_exit", [](F& f) { f.DispatchStoreClosedEvent("r-1"); },
     "store_exit|-|-|-|round_id=r-1&store_name=-&location=lobby&store_cohort=-&store_template=-",
     Both("store_exit")},
    {"store_initialized_success", [](F& f) { f.DispatchStoreInitializedSuccessEvent("12", "a,b"); },
     "store_initialized_success|12|-|-|store_item_ids=a%2cb&store_cohort=-&store_template=-",
     Both("store_initialized_success")},
    {"store_initialized_failure", [](F& f) { f.DispatchStoreInitializedFailEvent("no_network"); },
     "store_initialized_failure|no_network|-|-|store_cohort=-&store_template=-", Both("store_initialized_failure")},
    {"sdk_initialized", [](F& f) { f.DispatchSDKLoadingEvent("UnityIAP", true, ""); }, "sdk_initialized|unityiap|True||",
     Both("sdk_initialized")},
    {"purchase_initialized_success",
     [](F& f) { f.DispatchPurchaseInitializedSuccessEvent("chips_499", "4.99", "50", "spring_sale", "none"); },
     "purchase_initialized_success|chips_499|4.99|-|persistent_sale_name=spring_sale&store_cohort=-&store_template=-"
     "&item_loyalty_point=50&additional_bundles=none&vault_cohort=-",
     Both("purchase_initialized_success")},
    {"purchase_initialized_failure", [](F& f) { f.DispatchPurchaseInitializedFailEvent("busy", "50", "spring_sale"); },
     "purchase_initialized_failure|busy|-|-|persistent_sale_name=spring_sale&store_cohort=-&store_template=-"
     "&vault_cohort=-",
     Both("purchase_initialized_failure")},
    {"purchase_failure",
     [](F& f) { f.DispatchPurchaseFailedEvent("chips_499", "4.99", "5000", "USD", "declined", "50", "spring_sale", "none"); },
     "purchase_failure|chips_499|4.99|5000|failure_reason=declined&persistent_sale_name=spring_sale&currency_code=USD"
     "&store_cohort=-&store_template=-&item_loyalty_point=50&additional_bundles=none&vault_cohort=-",
     Both("purchase_failure")},
    {"purchase_cancelled",
     [](F& f) { f.DispatchPurchaseCancelledEvent("chips_499", "4.99", "5000", "USD", "50", "spring_sale", "none"); },
     "purchase_cancelled|chips_499|4.99|5000|persistent_sale_name=spring_sale&currency_code=USD&store_cohort=-"
     "&store_template=-&item_loyalty_point=50&additional_bundles=none&vault_cohort=-",
     Both("purchase_cancelled")},
    {"purchase_success",
     [](F& f) {
         // The price appears twice in the result: the display text "$4.99" as the second field and
         // the bare "4.99" as amt_local_currency, so the two arguments must not be swapped. The
         // flag true becomes first_purchase=1, and with no game running machine_name reads lobby.
         // The store response is passed in but neither of its two texts shows up in what the
         // publisher receives.
         f.DispatchPurchaseEvent("chips_499", "$4.99", "5000", true, "4.99", PurchaseStoreResponse{"rcpt", "sig"},
                                 "GPA.1", "EUR", "50", "Chips", "spring_sale", "none");
     },
     "purchase_success|chips_499|$4.99|5000|transaction_id=GPA.1&product_type=coins&product_qty=5000&first_purchase=1"
     "&amt_local_currency=4.99&machine_name=lobby&persistent_sale_name=spring_sale&currency_code=EUR&store_cohort=-"
     "&store_template=-&item_loyalty_point=50&additional_bundles=none&vault_cohort=-",
     {"publisher:purchase_success", "leanplum:Purchase", "adjust:f2j6ud"}},
    {"purchase_flow_interrupted", [](F& f) { f.DispatchPurchaseInterruptedEvent(); }, "purchase_flow_interrupted|-|-|-|",
     Both("purchase_flow_interrupted")},
    {"purchase_collect_success", [](F& f) { f.DispatchPurchaseCollectSuccessEvent("chips_499", "4.99", 5000); },
     "purchase_collect_success|chips_499|4.99|5000|", Both("purchase_collect_success")},

    // Adverts, cache clears and the rest.
    {"ad_display", [](F& f) { f.DispatchAdDisplayEvent("ironsource", "rewarded", 30, "coins", "500"); },
     "ad_display|ironsource|rewarded|30|ad_source=ironsource&ad_type=rewarded&length=30&round_id=-&reward_type=coins"
     "&reward_amount=500",
     Both("ad_display")},
    {"cache_clear_engine",
     [](F&) { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearEvent("manual")); },
     "cache_clear|manual|-|-|", Publisher("cache_clear")},
    {"cache_clear_webview",
     [](F&) { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearWebviewEvent("automatic")); },
     "cache_clear|automatic|-|-|", Publisher("cache_clear")},
    {"cache_clear_bundles",
     [](F&) { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearAssetBundlesEvent("manual")); },
     "cache_clear|manual|-|-|", Publisher("cache_clear")},
    {"support_email", [](F& f) { f.DispatchSupportEmailEvent("r-1"); }, "support_email|-|-|-|round_id=-&email=-",
     Both("support_email")},
    {"daily_wheel_unlocked", [](F& f) { f.DispatchDailyWheelUnlockedEvent(); }, "daily_wheel_unlocked|-|-|-|step=-",
     Both("daily_wheel_unlocked")},
    {"secondary_bonus_unlocked", [](F& f) { f.DispatchSecondaryBonusUnlockedEvent(); },
     "secondary_bonus_unlocked|-|-|-|", Both("secondary_bonus_unlocked")},
    {"daily_challenge",
     [](F& f) {
         // Fifteen text arguments in a row can be swapped without the compiler noticing, so each
         // one here has its own value and a mix-up shows in the result. The extension does not
         // follow the argument order throughout: the cohort "c" is passed fourth and comes first
         // in it, and the three leading values go into the plain fields.
         f.DispatchDailyChallengeEvent("o1", "o2", "o3", "c", "d1", "d2", "d3", "r1", "r2", "r3", "3600", "m1", "m2", "m3",
                                       "ch-1");
     },
     "daily_challenge|o1|o2|o3|dc_cohort=c&goal1_difficulty=d1&goal2_difficulty=d2&goal3_difficulty=d3&goal1_rating=r1"
     "&goal2_rating=r2&goal3_rating=r3&dc_countdown=3600&goal1_machine=m1&goal2_machine=m2&goal3_machine=m3"
     "&challenge_id=ch-1",
     Both("daily_challenge")},
    {"single_dc_complete", [](F& f) { f.DispatchOneChallengeCompleteEvent("g", "easy", "3", "60", "c", "m1", "ch-1"); },
     "single_dc_complete|g|easy|3|dc_countdown=60&dc_cohort=c&goal_machine=m1&challenge_id=ch-1",
     Both("single_dc_complete")},
    {"all_dc_complete", [](F& f) { f.DispatchAllChallengesCompleteEvent("5000", "120", "c", "ch-1"); },
     "all_dc_complete|5000|-|-|dc_countdown=120&dc_cohort=c&challenge_id=ch-1", Both("all_dc_complete")},
};

// Turns each row into a test of its own, named after its label, for example
// Reports/AnalyticsCatalogueTest.SendsItsEventToItsServices/app_load. A single report can thus be
// run with a filter, and one failing row does not hide the others. The label is converted to a
// std::string because GoogleTest expects that from a name generator.
INSTANTIATE_TEST_SUITE_P(Reports, AnalyticsCatalogueTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
