// The configuration fetch: its order, the forced-update check, the automatic cache clear and
// the cache clear itself.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "events/app/CacheClearEvent.h"
#include "framework/events/EventDispatcher.h"
#include "platform/storage/ContentBundleCache.h"

namespace AppTests {
namespace {

// The object exists before the test body runs but has fetched nothing, so CasinoConfig() is null
// and the session threshold is 0 until a test loads a configuration.
class AppConfigTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MakeApp();
    }
    // Looks up the current store on each call, which during a test is the in-memory one that
    // AppFixture::SetUp swapped in.
    Platform::LocalSettings& Settings() { return *Platform::LocalSettings::Current(); }
};

// The success action samples the state from inside the call, which fixes the order: caller first,
// then the threshold, then SERVER_CONFIG_LOADED.
TEST_F(AppConfigTest, TheCallerHearsOfSuccessBeforeTheThresholdIsSetAndTheConfigurationIsAnnounced) {
    QueueConfig({.minVersion = 1, .threshold = 600});
    // Both samples start at -1 because 0 is the expected reading; if the action never ran, the
    // checks below would fail instead of passing by accident.
    int thresholdSeenByCaller = -1;
    int loadedBeforeCaller = -1;
    app->FetchServerConfig(
        [&] {
            thresholdSeenByCaller = app->SessionTimeoutThreshold();
            loadedBeforeCaller = Count("SERVER_CONFIG_LOADED");
        },
        nullptr);
    // The HTTP client holds its answers until told to complete them, so the fetch is still on its
    // way here.
    EXPECT_TRUE(app->IsConfigFetchInFlight());
    AnswerRequests();
    EXPECT_EQ(thresholdSeenByCaller, 0);
    EXPECT_EQ(loadedBeforeCaller, 0);
    EXPECT_EQ(app->SessionTimeoutThreshold(), 600);
    EXPECT_EQ(Count("SERVER_CONFIG_LOADED"), 1);
    EXPECT_NE(app->CasinoConfig(), nullptr);
    EXPECT_EQ(analytics.Calls(), (std::vector<std::string>{"fin_api_call config_groups 1"}));
    EXPECT_FALSE(IsOpen(DialogName::FORCED_UPDATE));
}

TEST_F(AppConfigTest, AnAnswerWithoutTheCacheGroupKeepsTheSessionThreshold) {
    LoadConfig({.threshold = 600});
    ASSERT_EQ(app->SessionTimeoutThreshold(), 600);
    // An empty list is a successful answer without a "cache_setup" group. The fetch still counts
    // as loaded, hence two announcements, but there is no new threshold to replace 600.
    http->QueueAnswer(Platform::Net::HttpVerb::Get, "/config/group/all", 200, "[]");
    app->FetchServerConfig(nullptr, nullptr);
    AnswerRequests();
    EXPECT_EQ(Count("SERVER_CONFIG_LOADED"), 2);
    EXPECT_EQ(app->SessionTimeoutThreshold(), 600);
}

TEST_F(AppConfigTest, AFailureReachesTheCallerOnceAndAnnouncesNothing) {
    QueueConfigFailure(503);
    app->FetchServerConfig([&] { pair.push_back("success"); }, [&](const std::string& m) { pair.push_back("fail " + m); });
    AnswerRequests();
    // Asserted, not expected, because the next line indexes the first entry.
    ASSERT_EQ(pair.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix check that leaves the
    // error text itself open.
    EXPECT_EQ(pair[0].rfind("fail ", 0), 0u);
    EXPECT_EQ(Count("SERVER_CONFIG_LOADED"), 0);
    EXPECT_EQ(app->CasinoConfig(), nullptr);
    ASSERT_EQ(analytics.Calls().size(), 1u);
    // The trailing space matters: Calls() adds it only when the report carries an error text, so
    // this also checks that the text is not empty.
    EXPECT_EQ(analytics.Calls()[0].rfind("fin_api_call config_groups 0 ", 0), 0u);
}

TEST_F(AppConfigTest, AnOlderBuildGetsTheForcedUpdateDialogAndTheFlowGoesOn) {
    // A stored counter of 1 against the server's 2 makes the automatic clear due as well, so one
    // answer exercises both the update check and the clear.
    Settings().SetInt(App::CACHE_CLEAR_SAVED_INT, 1);
    LoadConfig({.minVersion = kBuildNumber + 1, .threshold = 30, .cacheClearCounter = 2});
    EXPECT_TRUE(IsOpen(DialogName::FORCED_UPDATE));
    EXPECT_EQ(Count("CLEAR_ENGINE_CACHE automatic"), 1);
    EXPECT_EQ(pair, (std::vector<std::string>{"success"}));
    EXPECT_EQ(Count("SERVER_CONFIG_LOADED"), 1);
    EXPECT_EQ(app->SessionTimeoutThreshold(), 30);
}

// The boundary of the check: with build 120, a minimum of 120 passes and 121, as in the test
// above, opens the dialog.
TEST_F(AppConfigTest, TheMinimumBuildItselfIsNotAskedToUpdate) {
    LoadConfig({.minVersion = kBuildNumber});
    EXPECT_FALSE(IsOpen(DialogName::FORCED_UPDATE));
}

// The stored counter against the server's: only a higher server counter clears, once.
struct CounterCase {
    const char* name;
    int stored;
    int server;
    int clears;
    int storedAfter;
};

class AppCacheCounterTest : public AppConfigTest, public ::testing::WithParamInterface<CounterCase> {};

// Each case runs the same answer twice. The counters must match exactly on the first load, and the
// second load must find the stored value already caught up.
TEST_P(AppCacheCounterTest, OnlyAHigherServerCounterClearsTheCaches) {
    const auto& c = GetParam();
    Settings().SetInt(App::CACHE_CLEAR_SAVED_INT, c.stored);
    // Any stored value would do; the test looks at whether the key survives, since a clear removes
    // it.
    Settings().SetInt(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, 7);
    LoadConfig({.cacheClearCounter = c.server});
    EXPECT_EQ(Count("CLEAR_ENGINE_CACHE automatic"), c.clears);
    // SetUp resets the platform cache, so its clear count starts from zero for each case.
    EXPECT_EQ(Platform::ContentBundleCache::ClearCount(), c.clears);
    EXPECT_EQ(Count("INITIAL_MACHINE_ICONS_LOADED false"), c.clears);
    EXPECT_EQ(Count("REMAINING_MACHINE_ICONS_LOADED"), c.clears);
    EXPECT_EQ(Count("MAIN_LOBBY_MACHINE_ICONS_LOADED"), c.clears);
    EXPECT_EQ(Settings().HasKey(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY), c.clears == 0);
    EXPECT_EQ(Settings().GetInt(App::CACHE_CLEAR_SAVED_INT), c.storedAfter);

    // The same answer again clears nothing more.
    LoadConfig({.cacheClearCounter = c.server});
    // In the "higher" case the first load moved the stored counter from 5 to 6, so the second
    // compares 6 with 6 and the total stays at 1.
    EXPECT_EQ(Count("CLEAR_ENGINE_CACHE automatic"), c.clears);
}

// "lower" keeps the stored 5 against a server value of 4, so the counter is never taken backwards.
// "first_run" has 0 stored and 1 on the server, which clears once and stores 1.
INSTANTIATE_TEST_SUITE_P(Counters, AppCacheCounterTest,
                         ::testing::Values(CounterCase{"equal", 5, 5, 0, 5}, CounterCase{"higher", 5, 6, 1, 6},
                                           CounterCase{"lower", 5, 4, 0, 5}, CounterCase{"first_run", 0, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppConfigTest, ARefusedPlatformClearChangesNothing) {
    // Loaded first so that the object knows a server counter of 3. Were the refused clear to store
    // it, the 1 set on the next line would change.
    LoadConfig({.cacheClearCounter = 3});
    Settings().SetInt(App::CACHE_CLEAR_SAVED_INT, 1);
    Settings().SetInt(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, 7);
    // The load above leaves its own events behind; dropping them makes the counts below speak for
    // the manual clear alone.
    events.clear();
    // Marking the bundle cache as in use makes the platform refuse the clear. The counter, the
    // version key and the icon state must then all stay as they were.
    Platform::ContentBundleCache::SetInUse(true);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearEvent("manual"));
    EXPECT_EQ(Settings().GetInt(App::CACHE_CLEAR_SAVED_INT), 1);
    EXPECT_TRUE(Settings().HasKey(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY));
    EXPECT_EQ(Count("INITIAL_MACHINE_ICONS_LOADED false"), 0);
}

TEST_F(AppConfigTest, AManualClearStoresTheCurrentCounterAndRestartsTheIconDownloads) {
    // A server counter of 0 is not higher than an unset one, so this load triggers no automatic
    // clear and the later one is purely manual.
    LoadConfig({.cacheClearCounter = 0});
    Settings().SetInt(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, 7);
    events.clear();
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearEvent("manual"));
    EXPECT_FALSE(Settings().HasKey(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY));
    EXPECT_TRUE(Settings().HasKey(App::CACHE_CLEAR_SAVED_INT));
    // Comparing the whole list checks the order too: the clear request comes first, then the three
    // icon events it leads to.
    EXPECT_EQ(events, (std::vector<std::string>{"CLEAR_ENGINE_CACHE manual", "INITIAL_MACHINE_ICONS_LOADED false",
                                                "REMAINING_MACHINE_ICONS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED"}));
}

TEST_F(AppConfigTest, AClearBeforeAnyConfigurationStoresNoCounter) {
    Settings().SetInt(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, 7);
    // Called directly, without an event and without a configuration. There is no server counter to
    // remember, yet the bundle version is still dropped and the icons restart.
    app->ClearCache();
    EXPECT_FALSE(Settings().HasKey(App::CACHE_CLEAR_SAVED_INT));
    EXPECT_FALSE(Settings().HasKey(App::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY));
    EXPECT_EQ(Count("MAIN_LOBBY_MACHINE_ICONS_LOADED"), 1);
}

TEST_F(AppConfigTest, AFetchWithoutActionsWhileOneIsOnItsWayLeavesTheWaitingCallerItsAnswer) {
    QueueConfig({.threshold = 45});
    app->FetchServerConfig([&] { pair.push_back("lobby success"); }, [&](const std::string&) { pair.push_back("lobby fail"); });
    // Without actions this call neither sends a second request nor displaces the lobby's pair, so
    // the one answer still reaches the first caller.
    app->FetchServerConfig(nullptr, nullptr);
    EXPECT_EQ(ConfigRequests(), 1);
    AnswerRequests();
    EXPECT_EQ(pair, (std::vector<std::string>{"lobby success"}));
    EXPECT_EQ(Count("SERVER_CONFIG_LOADED"), 1);

    // With nothing on its way a fetch without actions goes out.
    QueueConfig({.threshold = 45});
    app->FetchServerConfig(nullptr, nullptr);
    EXPECT_EQ(ConfigRequests(), 2);
    AnswerRequests();
    EXPECT_EQ(Count("SERVER_CONFIG_LOADED"), 2);
}

TEST_F(AppConfigTest, ANewCallerWithActionsReplacesThePendingPair) {
    // Two answers are queued so that a request from the second fetch would find a reply as well.
    QueueConfig({});
    QueueConfig({});
    app->FetchServerConfig([&] { pair.push_back("first"); }, nullptr);
    app->FetchServerConfig([&] { pair.push_back("second"); }, nullptr);
    AnswerRequests();
    // The first pair was replaced while waiting, so its action is never called, even though its
    // fetch had been started.
    EXPECT_EQ(pair, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(app->IsConfigFetchInFlight());
}

} // namespace
} // namespace AppTests
