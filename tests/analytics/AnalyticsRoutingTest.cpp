// The facade's routing rules: the common player data for the publisher, the marketing data for
// Leanplum, marketing triggers, attribution under the store's tokens, revenue, and the lobby-load
// report that waits for the store catalogue.
#include <gtest/gtest.h>

#include "AnalyticsFacadeFixture.h"
#include "analytics/AnalyticsValues.h"
#include "analytics/AttributionTokens.h"
#include "events/rewards/LevelUpEvent.h"
#include "framework/core/AppInfo.h"
#include "framework/events/EventDispatcher.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/LeanplumSdk.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/storage/Resources.h"
#include "support/TempFolder.h"

namespace {


using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsEvent;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Morrowgate::KestroCasino::Analytics::ExtData;
using Morrowgate::KestroCasino::Analytics::PlayerDataSource;
using Morrowgate::KestroCasino::Analytics::PurchaseStoreResponse;
using Morrowgate::KestroCasino::Analytics::RevenueCost;
using Platform::Sdk::LeanplumSdk;
using Strings = std::vector<std::string>;

// The thirteen common keys for Player(), with the engine's clock for "ts".
std::string CommonPairs(const std::string& ts, const std::string& tier) {
    // The cohorts a and b are joined by a comma, written %2c, and the creation date is given in
    // Unix seconds. The word VERSION marks where Common() puts the application's version.
    return "coin_balance=123456789012&level=7&social_id=fb-9&session=-&player_id=p-1&pid_createat=1797724800"
           "&number_of_sessions=14&consecutive_days=3&player_cohorts=a%2cb&ts=" +
           ts + "&loyalty_points=250&app_version_name=" + "VERSION" + "&loyalty_tier=" + tier;
}

class AnalyticsRoutingTest : public AnalyticsTests::AnalyticsFacadeFixture {
protected:
    // Registers the address of the fixture's own member, so a test can still change the profile
    // afterwards and the next report will show it.
    void SignIn() {
        profile.profile = Player();
        PlayerDataSource::Register(&profile);
    }
    // Asks the facade for the time when the expected text is built, after the report was sent; the
    // two match as long as the clock gives the same value both times.
    std::string Ts() { return Facade().GetUnixTimeStringNow(); }
    std::string AppVersion() {
        return Ostrel::Core::AppInfo::Version() + "." + Ostrel::Core::AppInfo::BuildVersion();
    }
    // The default tier is what reports carry when no loyalty source is registered.
    std::string Common(const std::string& tier = "-") {
        std::string pairs = CommonPairs(Ts(), tier);
        // 7 is the length of VERSION. The version is escaped here because the publisher's pairs
        // are a query text; Marketing() inserts it as it is.
        pairs.replace(pairs.find("VERSION"), 7, Escape(AppVersion()));
        return pairs;
    }
    // Begins with a separator so that it can be appended directly to the third parameter or to the
    // caller's own pairs. Values are not escaped, so the cohorts read a,b, and the time stamp,
    // player id and social id of the common data are absent.
    std::string Marketing(const std::string& tier = "-") {
        return "|coin_balance=123456789012|level=7|number_of_sessions=14|consecutive_days=3|player_cohorts=a,b"
               "|total_purchase=20|loyalty_points=250|piggy_balance=4000|show_att=true|app_version_name=" +
               AppVersion() + "|loyalty_tier=" + tier;
    }
    static std::string Escape(const std::string& text) {
        std::string out;
        // A bare + would stand for a space in a query, so "1.2+3" must appear as "1.2%2b3". Other
        // characters pass unchanged, which is enough for a version text but makes this no general
        // encoder.
        for (char c : text) out += c == '+' ? std::string("%2b") : std::string(1, c);
        return out;
    }
    void UseDevice(const std::string& manufacturer) {
        auto device = Platform::DeviceInfo::Current();
        device.manufacturer = manufacturer;
        Platform::DeviceInfo::SetCurrent(device);
        // AppInfo remembers its answers, so they must be forgotten after the device has changed;
        // otherwise the store worked out for the earlier device could still be used.
        Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    }
    void TearDown() override {
        // The remembered answers outlive the test, so a device chosen with UseDevice would
        // otherwise influence the next one.
        Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
        AnalyticsFacadeFixture::TearDown();
    }
};

TEST_F(AnalyticsRoutingTest, SignedInTheCallersPairsReachThePublisherWithTheCommonDataAndLeanplumGetsOnlyMarketingData) {
    SignIn();
    Facade().DispatchStoreClosedEvent("r-1");
    // The tap writes the event name, the three parameters and then the pairs, separated by bars.
    // The caller's pairs precede the common ones, values without a source appear as "-", and the
    // location is lobby while no machine is registered.
    EXPECT_EQ(tap->Publisher(),
              Strings{"store_exit|-|-|-|round_id=r-1&store_name=-&location=lobby&store_cohort=-&store_template=-&" +
                      Common()});
    // The caller's round_id and store pairs are missing here: for this event they go to the
    // publisher alone.
    EXPECT_EQ(tap->Leanplum(), Strings{"store_exit|-|-|-" + Marketing()});
}

TEST_F(AnalyticsRoutingTest, TheRunningMachineTheStoreTheVaultAndTheLoyaltyTierComeFromTheirOwners) {
    SignIn();
    profile.vaultCohort = "vault_b";
    machine.name = "Big Win";
    Morrowgate::KestroCasino::MachineInfo::Register(&machine);
    store.entry = Morrowgate::KestroCasino::RegularStoreEntry{"store_a", "template_2"};
    Morrowgate::KestroCasino::RegularStoreInfo::Register(&store);
    // An empty tier name is reported as Green, unlike a missing loyalty source, which gives "-".
    loyalty.tier = "";
    Morrowgate::KestroCasino::LoyaltyInfo::Register(&loyalty);

    Facade().DispatchPurchaseInitializedFailEvent("busy", "50", "sale");
    Facade().DispatchStoreClosedEvent("r-1");
    // Changing the registered object is enough: the third report must carry Gold, so the tier is
    // read again and not kept from the first two.
    loyalty.tier = "Gold";
    Facade().DispatchLowMemoryEvent();
    const Strings publisher = tap->Publisher();
    ASSERT_EQ(publisher.size(), 3u);
    // The vault cohort belongs to this report and does not appear in the store_exit one below,
    // although both carry the store's cohort and template.
    EXPECT_EQ(publisher[0], "purchase_initialized_failure|busy|-|-|persistent_sale_name=sale&store_cohort=store_a"
                            "&store_template=template_2&vault_cohort=vault_b&" + Common("Green"));
    EXPECT_EQ(publisher[1], "store_exit|store_a|-|-|round_id=r-1&store_name=store_a&location=Big+Win"
                            "&store_cohort=store_a&store_template=template_2&" + Common("Green"));
    // rfind with position 0 matches at the start of the text or not at all, so a result of 0 means
    // that the text begins this way.
    EXPECT_EQ(publisher[2].rfind("low_memory|Big Win|", 0), 0u) << publisher[2];
    EXPECT_NE(publisher[2].find("&loyalty_tier=Gold"), std::string::npos);
}

// Signing in decides more than the common keys. The publisher still gets the caller's two pairs,
// but Leanplum loses even the caller's machine_name, which the next test shows arriving for a
// signed-in player.
TEST_F(AnalyticsRoutingTest, BeforeSignInTheCommonKeysAreMissingAndLeanplumGetsNoPairs) {
    Facade().DispatchLeaderboardWinCollect("ev-1", "2", "5000", "Big Win", "t-3");
    EXPECT_EQ(tap->Publisher(), Strings{"tournament_win|ev-1|2|5000|machine_name=Big+Win&tournament_id=t-3"});
    EXPECT_EQ(tap->Leanplum(), Strings{"tournament_win|ev-1|2|5000"});
}

TEST_F(AnalyticsRoutingTest, TheCallersMarketingPairsComeBeforeTheMarketingData) {
    SignIn();
    Facade().DispatchLeaderboardWinCollect("ev-1", "2", "5000", "Big Win", "t-3");
    // The machine name reaches Leanplum with its space intact, while tournament_id stays with the
    // publisher.
    EXPECT_EQ(tap->Leanplum(), Strings{"tournament_win|ev-1|2|5000|machine_name=Big Win" + Marketing()});
}

// Only the publisher's pairs are reformatted; Leanplum gets the caller's texts as they are.
TEST_F(AnalyticsRoutingTest, TheCallersMarketingPairsReachLeanplumUnchanged) {
    SignIn();
    Facade().DispatchLeaderboardWinCollect("ev-1", "2", "5000", "", "t-3");
    Facade().DispatchLeaderboardWinCollect("ev-2", "2", "5000", "True", "t-3");
    EXPECT_EQ(tap->Leanplum(), (Strings{"tournament_win|ev-1|2|5000|machine_name=" + Marketing(),
                                        "tournament_win|ev-2|2|5000|machine_name=True" + Marketing()}));
    const Strings publisher = tap->Publisher();
    ASSERT_EQ(publisher.size(), 2u);
    // The same two calls look different to the publisher: the empty machine name becomes "-" and
    // the text "True" becomes 1, while Leanplum got them unaltered.
    EXPECT_EQ(publisher[0].rfind("tournament_win|ev-1|2|5000|machine_name=-&", 0), 0u) << publisher[0];
    EXPECT_EQ(publisher[1].rfind("tournament_win|ev-2|2|5000|machine_name=1&", 0), 0u) << publisher[1];
}

TEST_F(AnalyticsRoutingTest, CurrencyAddSendsOneMapToBothAndNoMarketingData) {
    SignIn();
    Facade().DispatchCurrencyAddLeaderboardWin(9000, "Big Win");
    EXPECT_EQ(tap->Publisher(), Strings{"currency_add|tournament|coins|9000|machine_name=Big+Win&" + Common()});
    const Strings leanplum = tap->Leanplum();
    ASSERT_EQ(leanplum.size(), 1u);
    EXPECT_EQ(leanplum[0].rfind("currency_add|tournament|coins|9000|machine_name=Big Win|coin_balance=", 0), 0u);
    // total_purchase exists just in the marketing data and ts just in the common data, so these
    // two checks tell which of the maps Leanplum was given.
    EXPECT_EQ(leanplum[0].find("total_purchase"), std::string::npos);
    EXPECT_NE(leanplum[0].find("|ts="), std::string::npos);
}

TEST_F(AnalyticsRoutingTest, CurrencySpendSendsLeanplumAVirtualEconomyEventWithTheCostOfSe3) {
    Facade().DispatchCurrencySpendEvent("extra_spin", "coins", "250", "r", "Big Win", "g");
    // An event whose parameters were not filled in, sent without any pairs. Its cost text is no
    // number and must give 0 instead of an error, and the publisher still receives the report.
    BrindelAnalyticsEvent dashed(BrindelAnalyticsEvent::CURRENCY_SPEND_EVENT);
    Facade().DispatchEvent(dashed, nullptr, nullptr);
    const auto calls = LeanplumSdk::Recorder().CallsNamed("track");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[1].dump(), R"({"Item":"extra_spin","Currency":"coins","Cost":250.0,"Quantity":1})");
    EXPECT_EQ(calls[1].args[1]["Cost"].get<double>(), 0.0);
    EXPECT_EQ(tap->Publisher().size(), 2u);
}

TEST_F(AnalyticsRoutingTest, TheCurrencySpendCostIsReadAsTheInvariantCultureReadsASingle) {
    // Surrounding spaces, a leading sign, grouping commas and an exponent are accepted. Text that
    // is no number gives 0, and so does 1e39, which is beyond the largest float, about 3.4e38. The
    // cost passes through float, so "0.1" is expected as 0.1f widened to double.
    const std::pair<const char*, double> rows[] = {
        {" 250", 250.0}, {"250 ", 250.0}, {"+250", 250.0}, {"1,000", 1000.0}, {"1,000.5", 1000.5},
        {"-2.5", -2.5},  {"1e3", 1000.0}, {"0.1", static_cast<double>(0.1f)},  {"-", 0.0},
        {"", 0.0},       {"12abc", 0.0},  {"NaN", 0.0},  {"1e39", 0.0},        {",5", 0.0},
    };
    for (const auto& row : rows) Facade().DispatchCurrencySpendEvent("extra_spin", "coins", row.first, "r", "Big Win", "g");
    const auto calls = LeanplumSdk::Recorder().CallsNamed("track");
    // Asserted before the loop, which indexes both lists together; one missing call would shift or
    // overrun the comparison.
    ASSERT_EQ(calls.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(calls[i].args[1]["Cost"].get<double>(), rows[i].second) << "'" << rows[i].first << "'";
}

TEST_F(AnalyticsRoutingTest, MarketingTriggersGoToLeanplumAloneWithTheMarketingData) {
    // Sent before signing in, so that the first expected text has no pairs at all; the second
    // trigger comes after it and carries the marketing data.
    Facade().DispatchMarketingTrigger(BrindelAnalyticsEvent::KESTRO_ROUND_END);
    SignIn();
    Facade().DispatchMarketingTrigger(BrindelAnalyticsEvent::WIN_LESS_THAN_BET);
    EXPECT_EQ(tap->Leanplum(), (Strings{"kestroRoundEnd|||", "winLessThanBet|||" + Marketing()}));
    EXPECT_TRUE(tap->Publisher().empty());
    EXPECT_TRUE(tap->Adjust().empty());
}

TEST_F(AnalyticsRoutingTest, TheStoredAttSettingIsSentWithTheMarketingData) {
    auto previous = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
    Platform::LocalSettings::Current()->SetString("show_att", "false");
    SignIn();
    Facade().DispatchLobbyReadyEvent();
    // The earlier settings go back before the first assertion, because a failing ASSERT leaves the
    // function at once and would keep the test's settings in place for later tests.
    Platform::LocalSettings::SetCurrent(std::move(previous));
    ASSERT_EQ(tap->Leanplum().size(), 1u);
    EXPECT_NE(tap->Leanplum()[0].find("|show_att=false|"), std::string::npos);
}

TEST_F(AnalyticsRoutingTest, ExtensionValuesAreFormattedInOrder) {
    ExtData data;
    data.Set("first_purchase", std::string("True"));
    data.Set("machine_name", std::string(""));
    data.Set("coins_bet", std::monostate{});
    data.Set("flag", false);
    data.Set("ratio", 0.1f);
    // Setting a key again replaces its value but keeps its first position, so first_purchase stays
    // in front and ends as "0" from "False".
    data.Set("first_purchase", std::string("False"));
    const auto formatted = BrindelAnalyticsManager::FormatExtData(&data);
    // Empty text and an unset value both become "-", false becomes "0", and 0.1f is written in its
    // short form without the digits of its binary value.
    EXPECT_EQ(formatted, (BrindelAnalyticsManager::TextMap{{"first_purchase", "0"},
                                                          {"machine_name", "-"},
                                                          {"coins_bet", "-"},
                                                          {"flag", "0"},
                                                          {"ratio", "0.1"}}));
    // Null data is accepted and gives an empty map.
    EXPECT_TRUE(BrindelAnalyticsManager::FormatExtData(nullptr).Empty());
}

// --- attribution ---

struct StoreCase {
    // Selects the set of tokens through UseDevice and also serves as the test's name, so it must
    // hold just letters and digits.
    const char* manufacturer;
    Strings expected;
};

class AttributionTokens : public AnalyticsRoutingTest, public ::testing::WithParamInterface<StoreCase> {};

// Attribution reports must arrive in call order under the tokens of the chosen store. Login, load
// end and level-up add a detail to the player id; the tutorial and the store opening carry the
// player id alone.
TEST_P(AttributionTokens, EachAttributionEventUsesTheStoresToken) {
    UseDevice(GetParam().manufacturer);
    SignIn();
    machine.name = "Big Win";
    Morrowgate::KestroCasino::MachineInfo::Register(&machine);
    Facade().DispatchLoginEvent(Morrowgate::KestroCasino::LoginType::Facebook);
    Facade().DispatchAdjustTutorialEvent();
    Facade().DispatchLoadEndEvent("Big Win");
    Facade().DispatchStoreOpenEvent("main", "top_bar", "-", "icon");
    // Of these five levels 5 and 10 are reported and 4, 6 and 11 are not, so the expected list has
    // two level-up entries.
    for (int level : {4, 5, 6, 10, 11})
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LevelUpEvent(level));
    // The two purchases differ in the flag and the transaction id, and each is expected under its
    // own token: on Google k8s3oy for the first and f2j6ud for the second. Neither entry has a
    // user_id.
    Facade().DispatchPurchaseEvent("chips", "$4.99", "500", false, "4.99", {}, "T-1", "USD", "5", "Chips", "", "");
    Facade().DispatchPurchaseEvent("chips", "$4.99", "500", true, "4.99", {}, "T-2", "USD", "5", "Chips", "", "");
    EXPECT_EQ(tap->Adjust(), GetParam().expected);
    // The routed reports themselves never reach attribution.
    EXPECT_EQ(tap->Publisher().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AttributionTokens,
    ::testing::Values(StoreCase{"Google",
                                {"r9c4pe|user_id=p-1|type=Facebook", "w4e9ai|user_id=p-1",
                                 "h3v8tz|user_id=p-1|name=Big Win", "t1g7lm|user_id=p-1", "b5n1wx|user_id=p-1|name=5",
                                 "b5n1wx|user_id=p-1|name=10", "k8s3oy", "f2j6ud"}},
                      StoreCase{"amazon",
                                {"y7k1vb|user_id=p-1|type=Facebook", "a1r7my|user_id=p-1",
                                 "m0x5rj|user_id=p-1|name=Big Win", "o9b4zl|user_id=p-1", "u3d8hn|user_id=p-1|name=5",
                                 "u3d8hn|user_id=p-1|name=10", "i2q6tf", "e5w0sg"}}),
    [](const auto& info) { return std::string(info.param.manufacturer); });

// The tokens are the deployment's settings: one that is missing or malformed sends nothing, and
// a purchase without its own token falls back on the configured revenue token.
TEST_F(AnalyticsRoutingTest, AttributionTokensComeFromTheDeploymentSettings) {
    TestSupport::TempFolder folder;
    // Covers three ways to have no usable token: login has a malformed text, level-up has a number
    // instead of a text, and the tutorial has no entry. The store opening alone is well formed, so
    // it alone is sent.
    folder.Write("AttributionTokens.json",
                 R"({"ADJUST_LOGIN":"NOT-A-TOKEN","ADJUST_STORE_OPEN":"zz11yy","ADJUST_LEVEL_UP":7})");
    Platform::Resources::SetRoot(folder.Path());
    UseDevice("Google");
    // With a player signed in, the reports that stay away can be put down to their tokens and not
    // to a missing profile.
    SignIn();
    Facade().DispatchLoginEvent(Morrowgate::KestroCasino::LoginType::Facebook);
    Facade().DispatchAdjustTutorialEvent();
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LevelUpEvent(5));
    Facade().DispatchStoreOpenEvent("main", "top_bar", "-", "icon");
    // The root is shared state, so it is reset while the temporary folder still exists and before
    // the result is checked.
    Platform::Resources::SetRoot({});
    EXPECT_EQ(tap->Adjust(), (Strings{"zz11yy|user_id=p-1"}));
}

TEST(AttributionTokenText, OnlySixLowerCaseLettersOrDigits) {
    using Morrowgate::KestroCasino::Analytics::AttributionTokens;
    for (const char* good : {"q7m2ka", "abcdef", "012345"}) EXPECT_TRUE(AttributionTokens::IsToken(good)) << good;
    // Each text breaks one rule: empty, one character short, one too many, capital letters, a
    // dash, a space.
    for (const char* bad : {"", "q7m2k", "q7m2kaa", "Q7M2KA", "q7m-ka", "q7m ka"})
        EXPECT_FALSE(AttributionTokens::IsToken(bad)) << bad;
}

// Without a registered profile there is no player id to attach, so the reports are dropped with a
// warning even though level 5 would otherwise be reported.
TEST_F(AnalyticsRoutingTest, WithoutAPlayerNoAttributionIsSent) {
    Facade().DispatchLoginEvent(Morrowgate::KestroCasino::LoginType::Guest);
    Facade().DispatchStoreOpenEvent();
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LevelUpEvent(5));
    EXPECT_TRUE(tap->Adjust().empty());
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "no player profile"));
}

// --- revenue ---

TEST_F(AnalyticsRoutingTest, RevenueGoesToLeanplumWithTheReceiptAndToAdjustInDollarsWithoutLoggingTheReceipt) {
    // The display price, the plain price and the local currency are all given. Both SDKs must
    // receive 1299.99 with USD, and the EUR passed here appears in the publisher's report alone.
    Facade().DispatchPurchaseEvent("chips_999", "$1,299.99", "120000", false, "1299.99",
                                   PurchaseStoreResponse{"receipt-secret", "signature-secret"}, "GPA.7", "EUR", "5",
                                   "Chips", "", "");
    const auto purchases = LeanplumSdk::Recorder().CallsNamed("trackPurchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].args[1].get<double>(), static_cast<double>(1299.99f));
    EXPECT_EQ(purchases[0].args[2], "USD");
    EXPECT_EQ(purchases[0].args[3].dump(),
              R"({"Receipt":"receipt-secret","Signature":"signature-secret","TransactionId":"GPA.7"})");
    const auto adjust = Platform::Sdk::AdjustSdk::Recorder().CallsNamed("trackEvent");
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_EQ(adjust[0].args[0]["currency"], "USD");
    EXPECT_EQ(adjust[0].args[0]["revenue"].get<double>(), static_cast<double>(1299.99f));
    EXPECT_FALSE(log.Contains("receipt-secret"));
    EXPECT_FALSE(log.Contains("signature-secret"));
    // The publisher's report carries the local currency and no receipt.
    ASSERT_EQ(tap->Publisher().size(), 1u);
    EXPECT_NE(tap->Publisher()[0].find("currency_code=EUR"), std::string::npos);
    // Both made-up texts contain "secret", so this one search covers the receipt and the
    // signature.
    EXPECT_EQ(tap->Publisher()[0].find("secret"), std::string::npos);
}

struct PriceCase {
    const char* price;
    float cost;
};

class RevenuePrice : public ::testing::TestWithParam<PriceCase> {};

// An exact half goes to the even cent: 12.345 gives 12.34, 12.355 gives 12.36 and 9.995 gives
// 10.00, while 12.3451 is past the half and gives 12.35. The half is judged on the decimal amount,
// as 12.345 has no exact binary form.
TEST_P(RevenuePrice, ParsesEnUsAmountsAndRoundsCentsHalfToEven) { EXPECT_EQ(RevenueCost(GetParam().price), GetParam().cost); }

// Text that is not an amount costs 0 instead of failing. This reading is stricter than that of the
// currency spend cost: spaces on either side and a minus sign are refused here and accepted there.
INSTANTIATE_TEST_SUITE_P(Prices, RevenuePrice,
                         ::testing::Values(PriceCase{"4.99", 4.99f}, PriceCase{"$1,299.99", 1299.99f},
                                           PriceCase{"12.345", 12.34f}, PriceCase{"12.355", 12.36f},
                                           PriceCase{"12.3451", 12.35f}, PriceCase{"9.995", 10.0f},
                                           PriceCase{"$.5", 0.5f}, PriceCase{"abc", 0.0f}, PriceCase{"", 0.0f},
                                           PriceCase{"-4.99", 0.0f}, PriceCase{" 4.99", 0.0f},
                                           PriceCase{"4.99 ", 0.0f}, PriceCase{"1,", 0.0f},
                                           PriceCase{"$", 0.0f}));

// --- lobby load ---

class RoutineOwner : public Platform::Component {};

// The report is a routine that frames drive forward, so it needs a component to run on. With no
// store registered five frames send nothing; once the store has an entry, the report goes out
// within two.
TEST_F(AnalyticsRoutingTest, LobbyLoadWaitsFrameByFrameForTheStoreCatalogue) {
    auto* owner = Platform::GameObject::Create("Lobby")->AddComponent<RoutineOwner>();
    owner->StartRoutine(Facade().DispatchLobbyLoadEvent(2.5));
    Frames(5);
    EXPECT_TRUE(tap->Publisher().empty());
    store.entry = Morrowgate::KestroCasino::RegularStoreEntry{"store_a", "template_2"};
    Morrowgate::KestroCasino::RegularStoreInfo::Register(&store);
    Frames(2);
    // No player is signed in, so the pairs end after the store's cohort, and the load time of 2.5
    // travels as the third parameter.
    EXPECT_EQ(tap->Publisher(), Strings{"lobby_load|-|-|2.5|store_cohort=store_a"});
    // Further frames must add nothing, which shows that the routine ends after its one report.
    Frames(3);
    EXPECT_EQ(tap->Publisher().size(), 1u);
}

} // namespace
