/*
 * Drives each provider directly, without a manager, and compares what its SDK recorded down to key
 * order and number form. Adjust and Leanplum are built from a Config alone, while the publisher's
 * provider sends through a plug-in component that its tests create first. Where Adjust or the
 * publisher has no counterpart for a call, the tests expect a logged warning and no SDK call. The
 * last test covers the list of rewarded items that can accompany a purchase.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SdkFixture.h"
#include "analytics/AdjustAnalytics.h"
#include "analytics/LeanPlumAnalytics.h"
#include "analytics/QuillmereAnalyticsProvider.h"
#include "platform/engine/GameObject.h"

namespace {

using Ostrel::Analytics::CustomData;
using Ostrel::Analytics::PurchaseReceiptInfo;
using Ostrel::Analytics::RewardedItems;
using Ostrel::Plugins::AdjustAnalytics;
using Ostrel::Plugins::LeanPlumAnalytics;
using Ostrel::Plugins::QuillmereAnalyticsPlugin;
using Ostrel::Plugins::QuillmereAnalyticsProvider;
using Platform::Log::Level;
using Platform::Sdk::AdjustSdk;
using Platform::Sdk::LeanplumSdk;
using Platform::Sdk::NativeClassBridge;
using Json = nlohmann::ordered_json;

// The members are, in order, transaction id, receipt and signature. Tests search the log, the
// SDK's records and its queue file for parts of these texts, so each must stay distinctive enough
// not to turn up by chance.
const PurchaseReceiptInfo kReceipt{"GPA.3344", "eyJyZWNlaXB0Ijoic2VjcmV0In0=", "c2lnbmF0dXJl"};

// --- attribution ---

class AdjustAnalyticsTest : public AnalyticsTests::SdkFixture {
protected:
    // Tests fill this in before they build a provider from it; the revenue tests set the token
    // first and construct afterwards.
    Ostrel::Core::Config config;
};

// The three positional parameters must leave no trace in the event. Callback parameters are a list
// of pairs rather than an object, which keeps user_id ahead of name as the caller gave them, and
// null custom data gives an empty list, not a missing key.
TEST_F(AdjustAnalyticsTest, TheEventNameIsTheTokenAndCustomDataBecomeCallbackParametersInOrder) {
    AdjustAnalytics adjust(config);
    CustomData data{{"user_id", "42"}, {"name", "5"}};
    adjust.SendEvent("k3x9qa", "ignored a", "ignored b", "ignored c", &data);
    adjust.SendEvent("p0o9i8", "", "", "", nullptr);
    auto calls = AdjustSdk::Recorder().CallsNamed("trackEvent");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0].dump(),
              R"({"eventToken":"k3x9qa","callbackParameters":[["user_id","42"],["name","5"]]})");
    EXPECT_EQ(calls[1].args[0].dump(), R"({"eventToken":"p0o9i8","callbackParameters":[]})");
}

struct RevenueCase {
    const char* name;
    // What the caller passes. Absent and empty are to be treated alike: both lead to the
    // configured token.
    std::optional<std::string> adjustToken;
    std::string configured;
    std::optional<std::string> trackedToken; // none: nothing tracked, the error logged
};

class AdjustRevenueTest : public AdjustAnalyticsTest, public ::testing::WithParamInterface<RevenueCase> {};

// The caller's token wins over the configured one. With "rev111" and "cfg222" the event carries
// rev111; with "" and "cfg222" it carries cfg222; with neither, nothing is tracked and an error is
// logged.
TEST_P(AdjustRevenueTest, RevenueGoesUnderTheCallersOrTheConfiguredToken) {
    config.Android.AdjustRevenueTrackingEvent = GetParam().configured;
    AdjustAnalytics adjust(config);
    RewardedItems items;
    // The items are passed along to show that they do not reach attribution: the callback
    // parameters are expected to be empty below.
    items.AddCurrency("coins", 500);
    adjust.SendInAppPurchaseEvent(2, "chips.499", 4.99f, "EUR", &items, &kReceipt, GetParam().adjustToken);
    auto calls = AdjustSdk::Recorder().CallsNamed("trackEvent");
    if (!GetParam().trackedToken) {
        EXPECT_TRUE(calls.empty());
        // The list is compared whole, so the error must be logged exactly once, with no other
        // error beside it, and a change to the provider's wording has to be made here too.
        EXPECT_EQ(log.Messages(Level::Error),
                  std::vector<std::string>{"Reveunue not reporting for Adjust. Specify the AdjustRevenueTrackingEvent "
                                           "in OstrelConfig to track revenue in Adjust"});
        // No event was tracked in this case, so there is no calls[0] for the checks below.
        return;
    }
    ASSERT_EQ(calls.size(), 1u);
    const auto& event = calls[0].args[0];
    EXPECT_EQ(event["eventToken"], *GetParam().trackedToken);
    // The price is a float and is widened on its way to the SDK. 4.99f and the double 4.99 differ,
    // so the expected value must go through float as well.
    EXPECT_EQ(event["revenue"].get<double>(), static_cast<double>(4.99f));
    EXPECT_EQ(event["currency"], "EUR");
    EXPECT_EQ(event["callbackParameters"], Json::array());
    // Nothing of the receipt goes to attribution.
    EXPECT_EQ(calls[0].args.dump().find("GPA.3344"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Tokens, AdjustRevenueTest,
                         ::testing::Values(RevenueCase{"CallerToken", "rev111", "cfg222", "rev111"},
                                           RevenueCase{"AbsentTokenUsesConfigured", std::nullopt, "cfg222", "cfg222"},
                                           RevenueCase{"EmptyTokenUsesConfigured", "", "cfg222", "cfg222"},
                                           RevenueCase{"NoTokenAnywhere", "", "", std::nullopt},
                                           RevenueCase{"AbsentAndNoneConfigured", std::nullopt, "", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The integer and the decimal overloads are both called, as each must give the warning by itself;
// five calls make five warnings.
TEST_F(AdjustAnalyticsTest, UnsupportedCallsOnlyWarn) {
    AdjustAnalytics adjust(config);
    adjust.SendVirtualEconomyEvent("hat", "coins", 5, 1);
    adjust.SendVirtualEconomyEvent("hat", "coins", 5.5, 1);
    adjust.SendCurrencyGivenEvent("coins", 5);
    adjust.SendCurrencyGivenEvent("coins", 5.5);
    adjust.SetDataKey("cohort-b");
    EXPECT_TRUE(AdjustSdk::Recorder().Calls().empty());
    EXPECT_EQ(log.Messages(Level::Warning),
              (std::vector<std::string>{"Adjust does not know how to handle virtual economy events.",
                                        "Adjust does not know how to handle virtual economy events.",
                                        "Adjust does not know how to handle currency given events.",
                                        "Adjust does not know how to handle currency given events.",
                                        "Adjust does not know how to set data values: cohort-b"}));
}

// --- marketing ---

class LeanPlumAnalyticsTest : public AnalyticsTests::SdkFixture {
protected:
    Ostrel::Core::Config config;
    // Must stay declared after config, since members are built in declaration order and the
    // initializer uses it. It is built with the fixture object, before SetUp runs.
    LeanPlumAnalytics leanplum{config};

    // The index counts recorded calls of all methods, not just "track", in the order they were
    // made.
    std::string Tracked(size_t i = 0) const { return LeanplumSdk::Recorder().Calls().at(i).args.dump(); }
};

// Empty parameters are still sent as "" instead of being dropped, and null custom data leaves the
// three parameters on their own.
TEST_F(LeanPlumAnalyticsTest, EventsCarryTheThreeParametersThenTheCustomData) {
    CustomData data{{"level", "3"}, {"game", "Big Win"}};
    leanplum.SendEvent("lobby_ready", "", "", "", &data);
    leanplum.SendEvent("spin", "a", "b", "c", nullptr);
    EXPECT_EQ(Tracked(0), R"(["lobby_ready",{"se1":"","se2":"","se3":"","level":"3","game":"Big Win"}])");
    EXPECT_EQ(Tracked(1), R"(["spin",{"se1":"a","se2":"b","se3":"c"}])");
}

// The positional parameter wins: "sneaky" is dropped and se2 stays "b". The clash costs just that
// one pair, so level still arrives, and the warning names the key that was refused.
TEST_F(LeanPlumAnalyticsTest, ACustomKeyNamedLikeAParameterDoesNotReplaceIt) {
    CustomData data{{"se2", "sneaky"}, {"level", "3"}};
    leanplum.SendEvent("spin", "a", "b", "c", &data);
    EXPECT_EQ(Tracked(), R"(["spin",{"se1":"a","se2":"b","se3":"c","level":"3"}])");
    EXPECT_TRUE(log.Contains(Level::Warning, "se2"));
}

struct EconomyCase {
    const char* name;
    // The overload is chosen at compile time from the type of the literal, so a row carries the
    // call itself; a number stored in a field would have one type for all rows.
    std::function<void(LeanPlumAnalytics&)> send;
    const char* tracked;
};

class LeanPlumEconomyTest : public LeanPlumAnalyticsTest, public ::testing::WithParamInterface<EconomyCase> {};

// The single recorded call is asserted first because the lines after it index into the list.
TEST_P(LeanPlumEconomyTest, EconomyEventsKeepTheFormOfTheirNumbers) {
    GetParam().send(leanplum);
    ASSERT_EQ(LeanplumSdk::Recorder().Calls().size(), 1u);
    EXPECT_EQ(LeanplumSdk::Recorder().Calls()[0].method, "track");
    EXPECT_EQ(Tracked(), GetParam().tracked);
}

INSTANTIATE_TEST_SUITE_P(
    Economy, LeanPlumEconomyTest,
    ::testing::Values(
        EconomyCase{"SpendInteger", [](LeanPlumAnalytics& l) { l.SendVirtualEconomyEvent("booster", "coins", 250, 2); },
                    R"(["currency_spend",{"Item":"booster","Currency":"coins","Cost":250,"Quantity":2}])"},
        EconomyCase{"SpendDouble", [](LeanPlumAnalytics& l) { l.SendVirtualEconomyEvent("booster", "coins", 2.5, 2); },
                    R"(["currency_spend",{"Item":"booster","Currency":"coins","Cost":2.5,"Quantity":2}])"},
        EconomyCase{"AddInteger", [](LeanPlumAnalytics& l) { l.SendCurrencyGivenEvent("coins", 1000); },
                    R"(["currency_add",{"Currency":"coins","Amount":1000}])"},
        EconomyCase{"AddDouble", [](LeanPlumAnalytics& l) { l.SendCurrencyGivenEvent("coins", 0.25); },
                    R"(["currency_add",{"Currency":"coins","Amount":0.25}])"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing receipt does not shorten the parameters: the three keys are sent with null values. The
// attribution token "tok" does not appear among them.
TEST_F(LeanPlumAnalyticsTest, APurchaseCarriesItsReceiptAndAnAbsentReceiptCountsAsEmpty) {
    leanplum.SendInAppPurchaseEvent(3, "chips.999", 9.99f, "USD", nullptr, &kReceipt, "tok");
    leanplum.SendInAppPurchaseEvent(1, "chips.199", 1.99f, "GBP", nullptr, nullptr, std::nullopt);
    auto calls = LeanplumSdk::Recorder().CallsNamed("trackPurchase");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0], "Purchase");
    EXPECT_EQ(calls[0].args[1].get<double>(), static_cast<double>(9.99f));
    EXPECT_EQ(calls[0].args[2], "USD");
    EXPECT_EQ(calls[0].args[3].dump(), R"({"Receipt":"eyJyZWNlaXB0Ijoic2VjcmV0In0=","Signature":"c2lnbmF0dXJl",)"
                                       R"("TransactionId":"GPA.3344"})");
    EXPECT_EQ(calls[1].args[3].dump(), R"({"Receipt":null,"Signature":null,"TransactionId":null})");
    // Searches for the beginning of the receipt, so a log line that cut the text short after these
    // characters would be caught too.
    EXPECT_FALSE(log.Contains("eyJyZWNlaXB0"));
    // The receipt sits in the SDK's queue file.
    EXPECT_NE(TestSupport::ReadBytes(folder.Path() / "leanplum-outbox.jsonl").find("c2lnbmF0dXJl"), std::string::npos);
}

// Leanplum ignores the call in silence, without the warning that the other two providers give.
TEST_F(LeanPlumAnalyticsTest, SettingADataKeySendsNothing) {
    leanplum.SetDataKey("cohort");
    EXPECT_TRUE(LeanplumSdk::Recorder().Calls().empty());
    EXPECT_TRUE(log.Entries().empty());
}

// --- publisher ---

class QuillmereProviderTest : public AnalyticsTests::SdkFixture {
protected:
    // Puts the plug-in component in place, for tests to call before building a provider. The
    // native recorder is cleared after the frame, so that what the plug-in records while starting
    // is not taken for a provider's call.
    QuillmereAnalyticsPlugin* MakePlugin() {
        auto* plugin = Platform::GameObject::Create("QuillmereAnalyticsPlugin")->AddComponent<QuillmereAnalyticsPlugin>();
        Frames(1);
        NativeClassBridge::Recorder().Clear();
        return plugin;
    }
    Ostrel::Core::Config config;
};

TEST_F(QuillmereProviderTest, EventsGoThroughThePluginWithTheCustomDataAsExtension) {
    auto* plugin = MakePlugin();
    QuillmereAnalyticsProvider provider(config);
    EXPECT_EQ(provider.Plugin(), plugin);
    CustomData data{{"level", "3"}, {"machine_name", "Big Win"}};
    provider.SendEvent("spin", "a", "b", "c", &data);
    provider.SendEvent("bare", "", "", "", nullptr);
    auto calls = NativeClassBridge::Recorder().CallsNamed("logEvent");
    ASSERT_EQ(calls.size(), 2u);
    // The custom data becomes one query text in the caller's order, pairs joined by & and a space
    // written as +.
    EXPECT_EQ(calls[0].args, Json::array({"spin", "a", "b", "c", "level=3&machine_name=Big+Win"}));
    // Without custom data the extension is null, not an empty text.
    EXPECT_EQ(calls[1].args, Json::array({"bare", "", "", "", nullptr}));
}

TEST_F(QuillmereProviderTest, APurchaseIsAGooglePlayLogWithWholeSecondsOfNowIn64Bits) {
    MakePlugin();
    QuillmereAnalyticsProvider provider(config);
    // The seconds exceed 2147483647, the largest signed 32-bit value, so a narrowed time would
    // come out wrong. The extra 999 milliseconds must be cut off: rounding would give 4102444801.
    clock.SetUtcNow(std::chrono::system_clock::time_point(std::chrono::seconds(4102444800LL) +
                                                          std::chrono::milliseconds(999)));
    provider.SendInAppPurchaseEvent(2, "chips.499", 4.99f, "EUR", nullptr, &kReceipt, "ignored");
    provider.SendInAppPurchaseEvent(1, "chips.1000", 1000.5f, "USD", nullptr, nullptr, std::nullopt);
    auto calls = NativeClassBridge::Recorder().CallsNamed("logGoogleInAppPurchase");
    ASSERT_EQ(calls.size(), 2u);
    // The price travels as text in its short form, "4.99", without the digits that widening the
    // float would add. The quantity and the attribution token are not passed on.
    EXPECT_EQ(calls[0].args, Json::array({"inapp", "chips.499", "4.99", 4102444800LL, "GPA.3344", "EUR"}));
    // Without a receipt the transaction id is null but keeps its place, so the currency stays the
    // last argument.
    EXPECT_EQ(calls[1].args, Json::array({"inapp", "chips.1000", "1000.5", 4102444800LL, nullptr, "USD"}));
}

TEST_F(QuillmereProviderTest, UnsupportedCallsOnlyWarn) {
    MakePlugin();
    QuillmereAnalyticsProvider provider(config);
    provider.SendVirtualEconomyEvent("hat", "coins", 5, 1);
    provider.SendVirtualEconomyEvent("hat", "coins", 5.5, 1);
    provider.SendCurrencyGivenEvent("coins", 5);
    provider.SendCurrencyGivenEvent("gems", 5.5);
    provider.SetDataKey("cohort-b");
    EXPECT_TRUE(NativeClassBridge::Recorder().Calls().empty());
    // The integer overloads log a fixed sentence, while the decimal ones and SetDataKey log the
    // method's name and its first argument. That is why the last currency call uses gems: its
    // message shows which argument was taken.
    EXPECT_EQ(log.Messages(Level::Warning),
              (std::vector<std::string>{
                  "QuillmereAnalytics does not know how to handle virtual economy events.",
                  "Ostrel.Plugins.QuillmereAnalyticsProvider.SendVirtualEconomyEvent not implemented: hat",
                  "QuillmereAnalytics does not know how to handle currency given events.",
                  "Ostrel.Plugins.QuillmereAnalyticsProvider.SendCurrencyGivenEvent not implemented: gems",
                  "Ostrel.Plugins.QuillmereAnalyticsProvider.SetDataKey not implemented: cohort-b"}));
}

// The provider can be built while no plug-in exists; Plugin() is then null, and both kinds of
// report end in an error of their own instead of a crash.
TEST_F(QuillmereProviderTest, WithoutThePluginCallsAreDroppedWithAnError) {
    QuillmereAnalyticsProvider provider(config);
    EXPECT_EQ(provider.Plugin(), nullptr);
    provider.SendEvent("spin", "", "", "", nullptr);
    provider.SendInAppPurchaseEvent(1, "p", 1.0f, "USD", nullptr, nullptr, std::nullopt);
    EXPECT_EQ(log.Messages(Level::Error),
              (std::vector<std::string>{"Can't log event: QuillmereAnalytics is not initialized",
                                        "Can't log Google Play In-App purchase: QuillmereAnalytics is not initialized"}));
    EXPECT_TRUE(NativeClassBridge::Recorder().Calls().empty());
}

TEST(RewardedItemsTest, ItemsChainInOrderAndOnlyCurrenciesAreMarked) {
    RewardedItems items;
    // Chaining works because each Add call gives back an object to call the next one on, and the
    // order of the calls is the order of the list. 5000000000 needs more than 32 bits, so amounts
    // must be held in 64.
    items.AddCurrency("coins", 500).AddItem("booster", 1).AddCurrency("gems", 5000000000LL);
    EXPECT_EQ(items.Items, (std::vector<RewardedItems::Item>{
                               {true, "coins", 500}, {false, "booster", 1}, {true, "gems", 5000000000LL}}));
}

} // namespace
