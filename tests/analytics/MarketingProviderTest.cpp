/*
 * Checks how a key picks the marketing provider, what that provider sends to the Leanplum SDK, and
 * how the SDK's notices come back through the provider's hooks. The tests build a provider with
 * Create from the fixture's configuration, then compare the recorder's method names and arguments,
 * in call order, with the expected ones. Creation itself already calls the SDK, so a test that is
 * interested only in later calls clears the recorder first. The last tests cover lifetime: notices
 * raised after the provider is gone, and one still running while it is destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "SdkFixture.h"
#include "analytics/MarketingProvider.h"
#include "framework/exceptions/Exceptions.h"

namespace {

using Ostrel::Core::Config;
using Ostrel::Marketing::MarketingProvider;
using Platform::Sdk::LeanplumSdk;
using Json = nlohmann::ordered_json;

class MarketingProviderTest : public AnalyticsTests::SdkFixture {
protected:
    void SetUp() override {
        // The base runs first because it saves the current device. Its TearDown restores that
        // copy, so the version set below does not leak into later tests.
        SdkFixture::SetUp();
        auto device = Platform::DeviceInfo::Current();
        device.versionName = "2.4.0";
        device.versionCode = 417;
        Platform::DeviceInfo::SetCurrent(device);
        // The values differ from one another, so a comparison shows which key reached the SDK.
        config.LP_AppID = "app_1";
        config.LP_Production_Key = "prod_key_x";
        config.LP_Development_Key = "dev_key_y";
    }

    std::vector<std::string> Methods() const { return LeanplumSdk::Recorder().MethodNames(); }

    Config config;
};

struct KeyCase {
    std::string key;
    bool leanplum;
    // GoogleTest finds this by argument lookup and prints the key in failure messages instead of
    // the raw bytes of the struct.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << '"' << c.key << '"'; }
};

class MarketingProviderKeyTest : public MarketingProviderTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MarketingProviderKeyTest, TheKeyChoosesTheProvider) {
    auto provider = MarketingProvider::Create(config, GetParam().key);
    ASSERT_NE(provider, nullptr);
    // Create returns an object for both outcomes, so a null check cannot tell them apart; the
    // casts look at the concrete type.
    bool isLeanplum = dynamic_cast<MarketingProvider::LeanPlumMarketing*>(provider.get()) != nullptr;
    bool isNull = dynamic_cast<MarketingProvider::NullProvider*>(provider.get()) != nullptr;
    EXPECT_EQ(isLeanplum, GetParam().leanplum);
    EXPECT_EQ(isNull, !GetParam().leanplum);
    // The null provider must leave the SDK alone even while it is being created.
    if (!GetParam().leanplum) EXPECT_TRUE(Methods().empty());
}

// The three spellings of leanplum show that case does not matter. Unknown keys fall back to the
// null provider instead of failing, and its own name is just another such key.
INSTANTIATE_TEST_SUITE_P(Keys, MarketingProviderKeyTest,
                         ::testing::Values(KeyCase{"leanplum", true}, KeyCase{"LeanPlum", true},
                                           KeyCase{"LEANPLUM", true}, KeyCase{"", false}, KeyCase{"swrve", false},
                                           KeyCase{"nullprovider", false}, KeyCase{"NullProvider", false}));

TEST_F(MarketingProviderTest, DevelopmentStartCallsTheSdkInOrderWithTheDevelopmentKey) {
    auto provider = MarketingProvider::Create(config, "leanplum");
    auto* lp = dynamic_cast<MarketingProvider::LeanPlumMarketing*>(provider.get());
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(lp->AppID, "app_1");
    EXPECT_EQ(lp->ProductionKey, "prod_key_x");
    EXPECT_EQ(lp->DevelopmentKey, "dev_key_y");
    // The order counts: the app id and the response handler must be in place before start, or the
    // start notice could find no handler. setLogLevel appears in development only.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"selectPlatform", "onMessageDisplayed", "setAppVersion",
                                                   "selectSocketUtility", "setLogLevel", "setAppIdForDevelopmentMode",
                                                   "addStartResponseHandler", "start"}));
    EXPECT_EQ(LeanplumSdk::Recorder().CallsNamed("setAppVersion")[0].args, Json::array({"2.4.0.417"}));
    EXPECT_EQ(LeanplumSdk::Recorder().CallsNamed("setLogLevel")[0].args, Json::array({"debug"}));
    EXPECT_EQ(LeanplumSdk::Recorder().CallsNamed("setAppIdForDevelopmentMode")[0].args,
              Json::array({"app_1", "dev_key_y"}));
    EXPECT_TRUE(LeanplumSdk::Started());
    // The keys travel to the SDK's queue, never to the log.
    EXPECT_FALSE(log.Contains("dev_key_y"));
    // One line per call, eight in all. The assertion guards index 5, which is the sixth call,
    // setAppIdForDevelopmentMode.
    ASSERT_EQ(OutboxLines("leanplum-outbox.jsonl").size(), 8u);
    EXPECT_NE(OutboxLines("leanplum-outbox.jsonl")[5].find("dev_key_y"), std::string::npos);
}

TEST_F(MarketingProviderTest, ProductionStartUsesTheProductionKeyAndThePlainVersion) {
    // Must be set before Create, which picks the key, the version format and the log level call
    // from it. Production makes seven calls where development makes eight.
    config.IsProductionEnvironment = true;
    auto provider = MarketingProvider::Create(config, "leanplum");
    EXPECT_EQ(Methods(), (std::vector<std::string>{"selectPlatform", "onMessageDisplayed", "setAppVersion",
                                                   "selectSocketUtility", "setAppIdForProductionMode",
                                                   "addStartResponseHandler", "start"}));
    EXPECT_EQ(LeanplumSdk::Recorder().CallsNamed("setAppVersion")[0].args, Json::array({"2.4.0"}));
    EXPECT_EQ(LeanplumSdk::Recorder().CallsNamed("setAppIdForProductionMode")[0].args,
              Json::array({"app_1", "prod_key_x"}));
}

TEST_F(MarketingProviderTest, AnyMissingSettingLeavesTheSdkUnstartedButTheProviderWorking) {
    for (auto clear : {&Config::LP_AppID, &Config::LP_Production_Key, &Config::LP_Development_Key}) {
        // The recorder and the started flag outlive a provider, so without this reset the second
        // round would also see the first round's calls.
        ResetSdks();
        Config partial = config;
        partial.IsProductionEnvironment = true;
        // Clears one setting per round through a member pointer. The development key is not sent
        // in production, yet clearing it still holds back the start.
        partial.*clear = "";
        auto provider = MarketingProvider::Create(partial, "leanplum");
        ASSERT_NE(dynamic_cast<MarketingProvider::LeanPlumMarketing*>(provider.get()), nullptr);
        EXPECT_EQ(Methods(), (std::vector<std::string>{"selectPlatform", "onMessageDisplayed", "setAppVersion",
                                                       "selectSocketUtility"}));
        EXPECT_FALSE(LeanplumSdk::Started());
        // The provider keeps forwarding calls although the SDK was not started.
        provider->MarketingLogin("u1");
        EXPECT_EQ(LeanplumSdk::Recorder().CallsNamed("setUserId").size(), 1u);
    }
}

TEST_F(MarketingProviderTest, LoginSetsTheUserAndForcesAContentUpdateUnlessTheIdIsEmpty) {
    auto provider = MarketingProvider::Create(config, "leanplum");
    // Drops the calls made by Create, so the checks below see those of the login alone.
    LeanplumSdk::Recorder().Clear();
    provider->MarketingLogin("");
    EXPECT_TRUE(Methods().empty());
    provider->MarketingLogin("user-77");
    EXPECT_EQ(Methods(), (std::vector<std::string>{"setUserId", "forceContentUpdate"}));
    EXPECT_EQ(LeanplumSdk::Recorder().Calls()[0].args, Json::array({"user-77"}));
}

TEST_F(MarketingProviderTest, AttributesPassAsAnOrderedMapAndOtherDataAsNoMap) {
    auto provider = MarketingProvider::Create(config, "leanplum");
    LeanplumSdk::Recorder().Clear();
    // "zeta" comes before "age" on purpose: a sorted map would swap them, and the text comparison
    // below would notice.
    provider->UpdateUserAttributes(MarketingProvider::AttributeMap{{"zeta", "z@example.com"}, {"age", 30}});
    // Data of another type is not skipped. The call still goes out, with null in place of the map.
    provider->UpdateUserAttributes(std::string("not a map"));
    auto calls = LeanplumSdk::Recorder().CallsNamed("setUserAttributes");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args.dump(), R"([{"zeta":"z@example.com","age":30}])");
    EXPECT_EQ(calls[1].args, Json::array({nullptr}));
}

TEST_F(MarketingProviderTest, TheStartNoticeRaisesTheMatchingHook) {
    auto provider = MarketingProvider::Create(config, "leanplum");
    int initialized = 0, displayed = 0;
    std::vector<std::string> failures;
    provider->OnSDKInitialized.Add([&] { ++initialized; });
    provider->OnSDKInitializeFailed.Add([&](const std::string& why) { failures.push_back(why); });
    provider->OnMessageDisplayed.Add([&] { ++displayed; });
    // The result of 1 matches the single addStartResponseHandler call made during creation.
    EXPECT_EQ(LeanplumSdk::RaiseStartResponse(true), 1);
    EXPECT_EQ(initialized, 1);
    EXPECT_TRUE(failures.empty());
    // A failed start raises only the failure hook, with a fixed text.
    LeanplumSdk::RaiseStartResponse(false);
    EXPECT_EQ(failures, std::vector<std::string>{"Initialization error."});
    // A displayed message reaches the SDK handler, which does not raise the app's hook.
    EXPECT_EQ(LeanplumSdk::RaiseMessageDisplayed("iam-1"), 1);
    EXPECT_EQ(displayed, 0);
}

TEST_F(MarketingProviderTest, NoticesAfterTheProviderIsGoneReachNothing) {
    auto provider = MarketingProvider::Create(config, "leanplum");
    int initialized = 0;
    provider->OnSDKInitialized.Add([&] { ++initialized; });
    // The hook captures a local by reference, and the notices are raised while that local still
    // lives, so a late call would show up as a count of 1.
    provider.reset();
    LeanplumSdk::RaiseStartResponse(true);
    LeanplumSdk::RaiseMessageDisplayed("iam-1");
    EXPECT_EQ(initialized, 0);
}

// The SDK delivers its notices on its own thread. A provider destroyed while one runs waits for
// it, so what the notice touches is still there; ASan and TSan see the difference too.
TEST_F(MarketingProviderTest, DestroyingTheProviderWaitsForANoticeInFlight) {
    auto provider = MarketingProvider::Create(config, "leanplum");
    auto* lp = dynamic_cast<MarketingProvider::LeanPlumMarketing*>(provider.get());
    ASSERT_NE(lp, nullptr);
    // These flags are shared between two threads and so are atomic. The two plain variables below
    // are written in the hook and read by the test only after join.
    std::atomic<bool> inFlight{false}, raised{false}, destroyed{false};
    // Starts as true so that the final check passes only if the hook ran and stored false.
    bool destroyedWhileRunning = true;
    std::string appIdSeen;
    provider->OnSDKInitialized.Add([&] {
        inFlight = true;
        // Time for the destruction to run to its end if nothing holds it back.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        destroyedWhileRunning = destroyed.load();
        // Reads through the provider itself, which is valid only while the destruction is held
        // back.
        appIdSeen = lp->AppID;
    });
    // raised is set after the notice returns, so the waiting loop below also ends when no hook was
    // called.
    std::thread sdk([&] {
        LeanplumSdk::RaiseStartResponse(true);
        raised = true;
    });
    while (!inFlight && !raised) std::this_thread::yield();
    ASSERT_TRUE(inFlight.load()) << "the start notice did not reach the provider";
    // Blocks until the hook returns, and destroyed is set only afterwards. Without the wait, reset
    // would finish during the 50 ms sleep and the hook would read destroyed as true.
    provider.reset();
    destroyed = true;
    sdk.join();
    EXPECT_FALSE(destroyedWhileRunning);
    EXPECT_EQ(appIdSeen, "app_1");
    EXPECT_EQ(LeanplumSdk::RaiseStartResponse(true), 1) << "the SDK keeps its handler, which now finds no provider";
}

TEST_F(MarketingProviderTest, TheNullProviderIgnoresEverything) {
    auto provider = MarketingProvider::Create(config, "");
    // No recorder clearing is needed here, since creating a null provider makes no SDK calls
    // either.
    provider->MarketingLogin("user-1");
    provider->UpdateUserAttributes(MarketingProvider::AttributeMap{{"a", 1}});
    EXPECT_TRUE(Methods().empty());
}

} // namespace
