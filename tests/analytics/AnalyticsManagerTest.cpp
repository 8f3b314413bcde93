/*
 * Checks how the manager makes its providers and hands calls on to them. A filter given at
 * creation fixes which providers exist, and a filter given with a call narrows that call to some
 * of them. The outcome is read from the recorders of the three SDKs, not from the providers. Those
 * recorders are shared static state, so the fixture starts the publisher's plug-in, lets a frame
 * pass and clears them before a test makes its own calls.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "analytics/AdjustAnalytics.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/LeanPlumAnalytics.h"
#include "analytics/QuillmereAnalyticsProvider.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/engine/GameObject.h"

namespace {

using Ostrel::Analytics::AnalyticsManager;
using Ostrel::Analytics::CustomData;
using Ostrel::Analytics::ProviderFilter;
using Ostrel::Plugins::QuillmereAnalyticsPlugin;
using Platform::Sdk::AdjustSdk;
using Platform::Sdk::LeanplumSdk;
using Platform::Sdk::NativeClassBridge;
using Keys = std::vector<std::string>;

class AnalyticsManagerTest : public AnalyticsTests::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        Platform::GameObject::Create("QuillmereAnalyticsPlugin")->AddComponent<QuillmereAnalyticsPlugin>();
        // The frame must come before the reset: anything the plug-in records while starting would
        // otherwise count as a call made by the test.
        Frames(1);
        ResetSdks();
        // The fallback token, expected as "rev001" when a purchase brings no token of its own.
        config.Android.AdjustRevenueTrackingEvent = "rev001";
    }

    static Keys Names(const AnalyticsManager& manager) {
        Keys names;
        for (const auto& p : manager.ProviderList()) names.push_back(p->ProviderName());
        return names;
    }

    // Which services heard a call: "quillmereanalytics", "adjust", "leanplum", in that order.
    static Keys Reached() {
        // A recorder holding one call of whatever name counts as reached, so the result tells who
        // heard something, not what or how often.
        Keys reached;
        if (!NativeClassBridge::Recorder().Calls().empty()) reached.push_back("quillmereanalytics");
        if (!AdjustSdk::Recorder().Calls().empty()) reached.push_back("adjust");
        if (!LeanplumSdk::Recorder().Calls().empty()) reached.push_back("leanplum");
        return reached;
    }

    Ostrel::Core::Config config;
};

TEST_F(AnalyticsManagerTest, ProvidersAreMadeInRegistryOrderWhateverTheFilterOrder) {
    auto manager = AnalyticsManager::Create(config, Keys{"adjust", "leanplum", "quillmereanalytics"});
    EXPECT_EQ(Names(*manager), (Keys{"quillmereanalytics", "adjust", "leanplum"}));
    // The names alone do not prove which class was made, so the casts check the type behind each
    // position.
    EXPECT_NE(dynamic_cast<Ostrel::Plugins::QuillmereAnalyticsProvider*>(manager->ProviderList()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Ostrel::Plugins::AdjustAnalytics*>(manager->ProviderList()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Ostrel::Plugins::LeanPlumAnalytics*>(manager->ProviderList()[2].get()), nullptr);
    // Five keys are registered although three providers are made here; a test below shows that
    // selecting Kochava or swrve throws.
    EXPECT_EQ(AnalyticsManager::ProviderKeys(), (Keys{"quillmereanalytics", "Kochava", "adjust", "swrve", "leanplum"}));
}

// One row of the filter table: created goes to Create, call goes to SendEvent. The reached list
// must be written in the order Reached() uses, not in that of the filter: a call filter of
// leanplum, quillmereanalytics expects quillmereanalytics, leanplum.
struct FilterCase {
    const char* name;
    Keys created;
    // No filter and an empty filter are opposites: nullopt lets the call through to all created
    // providers, while an empty list names nobody and reaches none.
    ProviderFilter call;
    Keys reached;
};

class AnalyticsFilterTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AnalyticsFilterTest, ACallReachesOnlyProvidersCreatedAndNamedByItsFilter) {
    auto manager = AnalyticsManager::Create(config, GetParam().created);
    CustomData data{{"level", "3"}};
    // Adjust sends the event name as its event token, so the name used here has the form of one.
    manager->SendEvent("abc123", "a", "b", "c", &data, GetParam().call);
    EXPECT_EQ(Reached(), GetParam().reached);
}

// The last argument turns each row's name into part of the test name, so names must be unique and
// hold just letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Filters, AnalyticsFilterTest,
    ::testing::Values(
        FilterCase{"NoCallFilterReachesAllCreated", {"adjust", "leanplum", "quillmereanalytics"}, std::nullopt,
                   {"quillmereanalytics", "adjust", "leanplum"}},
        FilterCase{"NoCallFilterReachesOnlyCreated", {"adjust"}, std::nullopt, {"adjust"}},
        FilterCase{"NotCreatedNeverReached", {"adjust"}, Keys{"leanplum", "adjust"}, {"adjust"}},
        FilterCase{"FilterSelectsAmongCreated", {"adjust", "leanplum", "quillmereanalytics"},
                   Keys{"leanplum", "quillmereanalytics"}, {"quillmereanalytics", "leanplum"}},
        FilterCase{"KeysAreCaseSensitive", {"adjust", "leanplum", "quillmereanalytics"}, Keys{"Leanplum"}, {}},
        FilterCase{"EmptyFilterSelectsNothing", {"adjust", "leanplum", "quillmereanalytics"}, Keys{}, {}},
        FilterCase{"UnknownKeySelectsNothing", {"adjust", "leanplum"}, Keys{"quillmereanalytics"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A key that matches nothing is skipped without an error, and matching respects case, so "Adjust"
// does not select adjust. A registered key that has no class behaves differently and throws, as
// the next test shows.
TEST_F(AnalyticsManagerTest, ACreationFilterOfUnknownCaseOrKeysMakesNoProvider) {
    EXPECT_TRUE(AnalyticsManager::Create(config, Keys{"Adjust", "LEANPLUM", "nobody"})->ProviderList().empty());
}

TEST_F(AnalyticsManagerTest, SelectingAKeyWithoutAClassFailsNamingTheClass) {
    // The third filter is no filter at all: it selects the whole registry, the two keys without a
    // class included, so an unfiltered Create throws as well.
    for (const ProviderFilter& filter : {ProviderFilter(Keys{"adjust", "Kochava"}), ProviderFilter(Keys{"swrve"}),
                                         ProviderFilter(std::nullopt)}) {
        try {
            AnalyticsManager::Create(config, filter);
            // Reached when Create returns normally. The failure is recorded without leaving the
            // loop, so the remaining filters are still tried.
            ADD_FAILURE() << "no error";
        } catch (const Ostrel::Exceptions::NotSupportedException& e) {
            EXPECT_NE(std::string(e.what()).find("Analytics"), std::string::npos) << e.what();
        }
    }
    try {
        AnalyticsManager::Create(config, Keys{"Kochava"});
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Analytics provider class Ostrel.Plugins.KochavaAnalytics does not exist");
    }
}

// The first seven sends carry the marketing filter, so they must appear in Leanplum's recorder in
// call order and leave the other two recorders empty. The value for Adjust ends in a warning and
// no SDK call.
TEST_F(AnalyticsManagerTest, EveryOperationPassesItsArgumentsToTheSelectedProviders) {
    auto manager = AnalyticsManager::Create(config, Keys{"adjust", "leanplum", "quillmereanalytics"});
    const Keys marketing{"leanplum"};
    manager->SendEvent("short_form", marketing);
    CustomData data{{"k", "v"}};
    manager->SendEvent("with_data", &data, marketing);
    // The integer and the decimal cost must both keep their form: 7 turned into a double would be
    // written as 7.0 and fail the comparison below.
    manager->SendVirtualEconomyEvent("hat", "coins", 7, 1, marketing);
    manager->SendVirtualEconomyEvent("hat", "coins", 7.5, 1, marketing);
    manager->SendCurrencyGivenEvent("coins", 9, marketing);
    manager->SendCurrencyGivenEvent("coins", 9.5, marketing);
    Ostrel::Analytics::PurchaseReceiptInfo receipt{"T1", "R1", "S1"};
    // 1.5 has an exact binary form, so its text stays "1.5" after widening from float; 4.99f would
    // show a long tail of digits.
    manager->SendInAppPurchaseEvent(1, "sku", 1.5f, "USD", nullptr, &receipt, marketing, "tok");
    manager->ConfigureProviderValue("value", Keys{"adjust"});
    std::vector<std::string> tracked;
    // Comparing the written text also pins the order of the keys and the form of the numbers.
    for (const auto& call : LeanplumSdk::Recorder().Calls()) tracked.push_back(call.args.dump());
    EXPECT_EQ(tracked, (std::vector<std::string>{
                           R"(["short_form",{"se1":"","se2":"","se3":""}])",
                           R"(["with_data",{"se1":"","se2":"","se3":"","k":"v"}])",
                           R"(["currency_spend",{"Item":"hat","Currency":"coins","Cost":7,"Quantity":1}])",
                           R"(["currency_spend",{"Item":"hat","Currency":"coins","Cost":7.5,"Quantity":1}])",
                           R"(["currency_add",{"Currency":"coins","Amount":9}])",
                           R"(["currency_add",{"Currency":"coins","Amount":9.5}])",
                           R"(["Purchase",1.5,"USD",{"Receipt":"R1","Signature":"S1","TransactionId":"T1"}])"}));
    EXPECT_TRUE(AdjustSdk::Recorder().Calls().empty());
    EXPECT_TRUE(NativeClassBridge::Recorder().Calls().empty());
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "Adjust does not know how to set data values: value"));
}

TEST_F(AnalyticsManagerTest, APurchaseTokenReachesAttribution) {
    auto manager = AnalyticsManager::Create(config, Keys{"adjust"});
    manager->SendInAppPurchaseEvent(1, "sku", 2.0f, "USD", nullptr, nullptr, std::nullopt, "tok777");
    // Leaves out the last argument, which must count as having no token and so fall back on the
    // configured one.
    manager->SendInAppPurchaseEvent(1, "sku", 2.0f, "USD", nullptr, nullptr, std::nullopt);
    auto calls = AdjustSdk::Recorder().CallsNamed("trackEvent");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[0]["eventToken"], "tok777");
    EXPECT_EQ(calls[1].args[0]["eventToken"], "rev001");
}

} // namespace
