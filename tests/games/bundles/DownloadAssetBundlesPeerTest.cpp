// The lobby art downloader against the simulator's art server (bundles made by GNU tar from
// generated pictures and tones) through the real libcurl client: the steps in order, the cache,
// every failure road, the one retry and the manual cache clear.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "LobbyArtFakes.h"
#include "audio/AudioManager.h"
#include "audio/SoundLibrary.h"
#include "events/app/CacheClearAssetBundlesEvent.h"
#include "games/bundles/AssetBundleManager.h"
#include "games/bundles/DownloadAssetBundles.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/bundles/LoadedBundles.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/ContentBundleCache.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/ui/SkeletonAnimation.h"
#include "support/EngineFixture.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "support/TempFolder.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

using namespace LobbyArtTests;
using namespace Morrowgate::KestroCasino;
using Platform::Bundles::BundleCache;
using Platform::Bundles::BundleDownloader;

namespace {

// Drives the downloader's routine against a simulator process over real HTTP and judges each run
// by three records: the requests the simulator saw, the outcome lines the downloader keeps and the
// log lines caught by a sink. The fixture sets up settings, cache folder, scene and downloader; a
// test publishes content, starts a run and steps frames until the routine ends. Downloaders made
// within one test share the cache folder, so a later one can find what an earlier one stored. The
// tests at the end use a bare engine without a server for address building and the cache counter.
const std::vector<std::string> kAllFour{"skeletons", "holiday", "machinebanners", "glows"};
// The events a manual cache clear must post with false, in this order.
const std::vector<std::string> kIconEvents{"INITIAL_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED",
                                           "MAIN_LOBBY_MACHINE_ICONS_LOADED"};

// gtest builds a new fixture for every test, so each one has its own simulator, request list and
// cache folder, and nothing cached by one test can hide a request in another. The failure suite
// derives from this class to get the same setting.
class DownloadAssetBundlesPeerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // The sink writes under mutex_ and the two log helpers read under it, so a line may arrive
        // from another thread while a test is searching.
        sink_ = Platform::Log::AddSink([this](const Platform::Log::Entry& entry) {
            std::lock_guard lock(mutex_);
            logLines_.push_back(entry.message);
        });
        // Replaces the process-wide settings with a store in memory; the old one is kept here and
        // handed back in TearDown.
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        Platform::ContentBundleCache::ResetForTests();
        // Has to come before any use of BaseUrl(), which the admin client and the downloader both
        // need. If it fails, SetUp ends here and the test body is skipped.
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator.BaseUrl());
        SystemDialogTemplates::Register(engine);
        popups = PopupSceneSetup::Build({.withLoadingScreen = false});
        audio = AudioManager::Instance();
        manager = AssetBundleManager::Instance();
        // Here the graphic sits on the banner object itself, not on a child; GraphicOf has to find
        // it in both shapes.
        manager->bannerTemplate = Platform::GameObject::Create("Banner");
        manager->bannerTemplate->AddComponent<Platform::UI::SkeletonAnimation>();
        manager->eventGlows = Platform::GameObject::Create("Glow")->AddComponent<Platform::UI::SkeletonAnimation>();
        // Holds newMachineIcons, which the manual cache clear is expected to empty.
        catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        downloader = MakeDownloader();
        Frames(1);
    }

    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so downloader may still be null. It is
        // destroyed and given a frame before the cache state and the settings go back, so that its
        // end still meets the test's own.
        if (downloader) downloader->Object().Destroy();
        Frames(1);
        Platform::ContentBundleCache::ResetForTests();
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    DownloadAssetBundles* MakeDownloader() {
        auto* d = Platform::GameObject::Create("DownloadAssetBundles")->AddComponent<DownloadAssetBundles>();
        // The slash at the end belongs to the value: the path that starts with AssetBundles/ is
        // put straight behind it.
        d->serverAddress = simulator.BaseUrl() + "/";
        Platform::Bundles::DownloadLimits limits;
        // Well below the 3000 ms delay of the "slow" road, which so ends in a timeout, and long
        // enough for a local answer.
        limits.timeout = std::chrono::milliseconds(800);
        // Each downloader gets its own cache object on the same folder, which is how a second
        // start can find the first one's bundles.
        d->SetBundleDownloader(std::make_shared<BundleDownloader>(engine, http, BundleCache(temp.Path() / "bundles"), limits));
        return d;
    }

    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    void Publish(nlohmann::json body) {
        auto [status, answer] = admin->Call("POST", "/content/themes", body.dump());
        ASSERT_EQ(status, 200) << answer;
    }

    // Runs the whole download in real time (at most twenty seconds).
    void RunAll(DownloadAssetBundles* d, const std::string& version = "7", const std::string& theme = "Holiday") {
        // Version and theme name go into the addresses, so both are set before the routine starts.
        d->Init(version);
        // The default is written "Holiday" while the requests show "holiday": the name is put in
        // lower case on its way into the address.
        d->cachedThemeName = theme;
        auto handle = d->StartRoutine(d->GetAllAssetBundles());
        // Frames move the engine's time, but the transfers need real time. The limit is therefore
        // taken from the steady clock, and the short sleep lets the network work between frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (handle.IsRunning() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // An EXPECT, so after a timeout the test still compares requests and outcomes, which shows
        // how far the run came.
        EXPECT_FALSE(handle.IsRunning()) << "the run did not end within twenty seconds";
        Frames(1);
    }

    // The same loop for a routine the test has started itself. It gives false when the time is up,
    // so the caller can stop with an ASSERT.
    bool FramesUntilDone(const Platform::RoutineHandle& handle) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (handle.IsRunning() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frames(1);
        return !handle.IsRunning();
    }

    // The art requests, in order, by their last path part.
    std::vector<std::string> ArtRequests() const {
        // Keeps paths that begin with /AssetBundles/ and cuts them after the last slash:
        // /AssetBundles/7/Android/themes/holiday becomes holiday. Event art lies under /events/
        // and is left out.
        std::vector<std::string> out;
        for (const auto& r : admin->Requests())
            if (r.path.rfind("/AssetBundles/", 0) == 0) out.push_back(r.path.substr(r.path.rfind('/') + 1));
        return out;
    }

    // Finds the text anywhere within a line, so callers may give just a part of the message.
    bool Logged(const std::string& text) {
        std::lock_guard lock(mutex_);
        return std::any_of(logLines_.begin(), logLines_.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    // Counts lines, not hits: a line that holds the text twice counts once. The lines build up
    // over all runs of a test.
    int CountLogged(const std::string& text) {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(logLines_.begin(), logLines_.end(),
                                              [&](const auto& l) { return l.find(text) != std::string::npos; }));
    }

    // Gives 0 or 1, because it looks at the active dialog of that name, and checks the message of
    // an open one on the way.
    int ErrorDialogs() {
        int opened = 0;
        if (auto* dialog = dynamic_cast<ErrorGenericDialog*>(popups->GetActiveDialog(DialogName::ERROR_GENERIC))) {
            EXPECT_EQ(dialog->GetErrorMessage(), DownloadAssetBundles::DOWNLOAD_ERROR_BODY);
            opened = 1;
        }
        return opened;
    }

    // Port 0 asks for any free port, so tests can run side by side; the real address is known from
    // BaseUrl() after Start().
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    TestSupport::TempFolder temp;
    std::shared_ptr<Platform::Net::CurlHttpClient> http = std::make_shared<Platform::Net::CurlHttpClient>();
    FakeLobby lobby;
    PopupManager* popups = nullptr;
    AudioManager* audio = nullptr;
    AssetBundleManager* manager = nullptr;
    GameDataManager* catalogue = nullptr;
    // Not owned here: the engine's object holds the component. A test that destroys it assigns a
    // new one, so that TearDown does not reach for the old.
    DownloadAssetBundles* downloader = nullptr;

private:
    Platform::Log::SinkHandle sink_;
    std::mutex mutex_;
    std::vector<std::string> logLines_;
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

TEST_F(DownloadAssetBundlesPeerTest, AFullRunAppliesEachBundleInOrderAndASecondStartTakesThemFromTheCache) {
    Publish({{"version", "7"}, {"theme", "holiday"}});
    EventLog themeImages({"THEME_IMAGE_DOWNLOADED"});
    RunAll(downloader);

    // One request for each bundle and no repeat: nothing was cached yet and no retry took place.
    EXPECT_EQ(ArtRequests(), (std::vector<std::string>{"skeletons", "holiday", "machinebanners", "glows"}));
    EXPECT_EQ(downloader->Outcomes(),
              (std::vector<std::string>{"run", "skeleton animations: downloaded", "lobby theme assets: downloaded",
                                        "banners: downloaded", "glows: downloaded"}));
    EXPECT_TRUE(Logged("Downloaded lobby theme assets from server: " + simulator.BaseUrl() +
                       "/AssetBundles/7/Android/themes/holiday"));
    EXPECT_EQ(themeImages.lines.size(), 13u);
    EXPECT_EQ(lobby.calls, (std::vector<std::string>{"lights on", "lights play"}));
    auto music = audio->soundLibrary->GetSoundData(AudioId::MUSIC_LOBBY);
    ASSERT_TRUE(music && music->audioClip);
    EXPECT_EQ(music->audioClip->name, "theme_audio");
    // The length comes from the decoded tone, so this shows that the audio was read and not merely
    // named; the tolerance allows for rounding in the format.
    EXPECT_NEAR(music->audioClip->length, 0.5, 0.01);
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    auto* banner = AssetBundleManager::GraphicOf(manager->bannerTemplate);
    ASSERT_TRUE(banner->skeletonData);
    EXPECT_EQ(banner->skeletonData->name, "MachineBanner_SkeletonData");
    EXPECT_EQ(banner->material, "material MachineBanner_Material");
    EXPECT_TRUE(manager->glowsLoaded);
    EXPECT_EQ(ErrorDialogs(), 0);

    // Stands for a restart of the app: the component with its state is gone, while the cache
    // folder in temp remains.
    downloader->Object().Destroy();
    Frames(1);
    downloader = MakeDownloader();
    Frames(1);
    RunAll(downloader);
    // The simulator's list runs on across both runs, so still four means that the second added
    // none.
    EXPECT_EQ(ArtRequests().size(), 4u) << "a second start asks for nothing";
    // Only the second run can have written this line, since the first one downloaded the theme.
    EXPECT_EQ(CountLogged("Retrieved lobby theme assets from cache"), 1);
    EXPECT_EQ(CountLogged("Retrieved glows from cache"), 1);
}

// One row of the table: the trouble the simulator is told to make for one bundle, and all that
// must follow from it.
struct FailureRoad {
    // Becomes the end of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    const char* bundle;  // the bundle word of the simulator
    const char* fault;
    // Milliseconds the simulator waits before it answers; only a value above the 800 ms limit of
    // the downloader turns into a failure.
    int delayMs;
    // What the run does: the art requests and the outcome lines after "run".
    std::vector<std::string> requests;
    // Without the first "run" line, which the test cuts off, but with the "run again" of a retry.
    std::vector<std::string> outcomes;
    // Is 0 or 1, and also switches on the checks that apply to a retry.
    int dialogs;
};

class DownloadAssetBundlesFailureTest : public DownloadAssetBundlesPeerTest,
                                        public ::testing::WithParamInterface<FailureRoad> {};

// An answer of 400 or more ends its step only; an unusable bundle starts the run over once, and
// a second one opens one error dialog while the run goes on.
TEST_P(DownloadAssetBundlesFailureTest, EachRoadEndsTheRunWithAtMostOneDialog) {
    const auto& road = GetParam();
    // The inner double braces make a JSON object with one entry under the bundle's word, such as
    // glows with truncate, so the other bundles are served as usual.
    Publish({{"version", "7"}, {"theme", "holiday"}, {"faults", {{road.bundle, road.fault}}}, {"delayMs", {{road.bundle, road.delayMs}}}});
    // Set by hand, as no event art is loaded here; otherwise the reset by the retry's unload could
    // not be seen.
    manager->isEventLobbyLoaded = true;
    RunAll(downloader);

    EXPECT_EQ(ArtRequests(), road.requests);
    // Skips the opening "run" line, so the run must have recorded at least one outcome.
    std::vector<std::string> outcomes(downloader->Outcomes().begin() + 1, downloader->Outcomes().end());
    EXPECT_EQ(outcomes, road.outcomes);
    EXPECT_EQ(ErrorDialogs(), road.dialogs);
    if (road.dialogs) {
        EXPECT_EQ(CountLogged(DownloadAssetBundles::RETRY_WARNING), 1);
        EXPECT_EQ(downloader->downloadRetries, 1);
        EXPECT_FALSE(manager->isEventLobbyLoaded) << "the retry's unload resets the loaded flags";
        // Exactly once: the first unusable bundle unloads and starts over, the second opens the
        // dialog without another unload.
        EXPECT_EQ(std::count(lobby.calls.begin(), lobby.calls.end(), "loaded false"), 1);
    }
}

// A retry asks the server only for what is not cached. With a corrupt theme the first run stores
// the skeletons and stops at the theme; the second takes the skeletons from the cache, asks for
// the theme again, opens the dialog and goes on, so "holiday" appears twice and "skeletons" once.
// In the slow road the first step fails twice, about 800 ms each, before the rest is loaded.
// Answers of 500 and 404 cause no retry, so each bundle is asked for once.
INSTANTIATE_TEST_SUITE_P(
    Roads, DownloadAssetBundlesFailureTest,
    ::testing::Values(
        FailureRoad{"server_error", "machinebanners", "fail", 0, kAllFour,
                    {"skeleton animations: downloaded", "lobby theme assets: downloaded", "banners: error 500", "glows: downloaded"},
                    0},
        FailureRoad{"missing", "themes", "missing", 0, kAllFour,
                    {"skeleton animations: downloaded", "lobby theme assets: error 404", "banners: downloaded", "glows: downloaded"},
                    0},
        FailureRoad{"corrupt", "themes", "corrupt", 0,
                    {"skeletons", "holiday", "holiday", "machinebanners", "glows"},
                    {"skeleton animations: downloaded", "lobby theme assets: unusable", "run again",
                     "skeleton animations: from cache", "lobby theme assets: unusable", "error dialog", "banners: downloaded",
                     "glows: downloaded"},
                    1},
        FailureRoad{"truncated", "glows", "truncate", 0,
                    {"skeletons", "holiday", "machinebanners", "glows", "glows"},
                    {"skeleton animations: downloaded", "lobby theme assets: downloaded", "banners: downloaded", "glows: unusable",
                     "run again", "skeleton animations: from cache", "lobby theme assets: from cache", "banners: from cache",
                     "glows: unusable", "error dialog"},
                    1},
        FailureRoad{"slow", "skeletons", "", 3000, {"skeletons", "skeletons", "holiday", "machinebanners", "glows"},
                    {"skeleton animations: unusable", "run again", "skeleton animations: unusable", "error dialog",
                     "lobby theme assets: downloaded", "banners: downloaded", "glows: downloaded"},
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

// With an event leaderboard game list the two event steps follow, from its address template.
TEST_F(DownloadAssetBundlesPeerTest, TheEventStepsFollowTheGameListsTemplate) {
    Publish({{"version", "7"}, {"theme", "holiday"}});
    // The list is optional, and the event steps run only when it is there.
    lobby.eventList.emplace();
    // The placeholders are filled by the downloader: {platform} becomes Android and {version}
    // becomes 7, as the paths below show.
    lobby.eventList->Assets = simulator.BaseUrl() + "/events/{platform}/{version}/summer/";
    auto* column = Platform::GameObject::Create("Column")->AddComponent<Platform::UI::SkeletonAnimation>();
    // Must be entered before the run, because the art is put on the objects found under their keys
    // when the bundle arrives.
    manager->eventLobby[AssetBundleManager::AssetKey::EVENT_LOBBY_COLUMN] = &column->Object();
    EventLog loaded({"EVENT_LOBBY_ASSETS_LOADED"});
    RunAll(downloader);

    EXPECT_EQ(ArtRequests(), kAllFour);
    std::vector<std::string> eventPaths;
    for (const auto& r : admin->Requests())
        if (r.path.rfind("/events/", 0) == 0) eventPaths.push_back(r.path);
    // The leaderboard page comes before the lobby; each word is added behind the template's last
    // slash.
    EXPECT_EQ(eventPaths, (std::vector<std::string>{"/events/Android/7/summer/leaderboardeventpage", "/events/Android/7/summer/lobby"}));
    EXPECT_EQ(downloader->Outcomes().back(), "event lobby assets: downloaded");
    ASSERT_TRUE(manager->tileSprites);
    EXPECT_EQ(manager->tileSprites->size(), 4u);
    ASSERT_TRUE(column->skeletonData);
    EXPECT_EQ(column->skeletonData->name, "Column_SkeletonData");
    EXPECT_EQ(column->material, "material EventLobby_Material");
    EXPECT_TRUE(manager->isEventLobbyLoaded);
    EXPECT_EQ(loaded.lines.size(), 1u);
    // A second cache object on the same folder finds the entry, so it lies on disk and not just in
    // the downloader's memory. The key is the hash of "summer", "lobby" and "7" joined together.
    EXPECT_TRUE(Platform::Bundles::BundleCache(temp.Path() / "bundles").Contains(Platform::Bundles::Hash128::Of("summerlobby7")))
        << "cached under the template's last folder, the word and the version";

    // Without a slash there is no folder name to build the cache key from, so the step logs an
    // error instead of sending a request.
    lobby.eventList->Assets = "no-folder-here";
    RunAll(downloader);
    EXPECT_TRUE(Logged("There was an error downloading the event lobby assets: no usable address"));
}

TEST_F(DownloadAssetBundlesPeerTest, TheThemeNameIsOnePathSegmentOfTheAddress) {
    // The name is chosen to hold a space, capitals, slashes, two dots and a question mark.
    // Encoded, the slash cannot start a new folder and the question mark cannot begin a query; the
    // dots stay as they are.
    RunAll(downloader, "7", "Winter Fun/../x?");
    // Without this flag the test would pass when no theme request was made at all, as the loop
    // would then compare nothing.
    bool asked = false;
    for (const auto& r : admin->Requests())
        if (r.url.find("/themes/") != std::string::npos) {
            asked = true;
            EXPECT_EQ(r.url, "/AssetBundles/7/Android/themes/winter%20fun%2F..%2Fx%3F");
        }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Logged("There was an error downloading the lobby theme assets: 404"));
}

TEST_F(DownloadAssetBundlesPeerTest, AnEmptyThemeOrNoVersionAsksForNothing) {
    // Without a theme name only that step is left out; the other three still run in their order.
    RunAll(downloader, "7", "");
    EXPECT_EQ(ArtRequests(), (std::vector<std::string>{"skeletons", "machinebanners", "glows"}));
    downloader->Object().Destroy();
    Frames(1);
    downloader = MakeDownloader();
    Frames(1);
    // A new downloader, so no version is left over from the first run. The count below still holds
    // the first run's three requests, and the log line shows that the address was the reason for
    // no more.
    RunAll(downloader, "", "holiday");
    EXPECT_EQ(ArtRequests().size(), 3u) << "without a version no address is made";
    EXPECT_TRUE(Logged("There was an error downloading the glows: no usable address"));
}

TEST_F(DownloadAssetBundlesPeerTest, AManualCacheClearUnloadsEverythingAndSendsTheIconGateBack) {
    Publish({{"version", "7"}, {"theme", "holiday"}});
    RunAll(downloader);
    // Makes sure something is loaded, or the count of 0 after the clear would prove nothing.
    ASSERT_GT(Platform::Bundles::LoadedBundles::CountEverywhere(), 0u);
    // An entry and a set flag are planted so that their removal by the clear can be seen.
    catalogue->newMachineIcons["luckysevens"] = {};
    manager->isEventLobbyLoaded = true;
    const auto asked = admin->Requests().size();
    // Made after the run, so that it holds only the events of the clear.
    EventLog icons(kIconEvents);

    Ostrel::Events::EventDispatcher::TriggerEvent(CacheClearAssetBundlesEvent("manual"));
    // The clear is not expected to be complete when the event call returns; these frames let it
    // finish.
    Frames(3);

    EXPECT_EQ(icons.lines, (std::vector<std::string>{"INITIAL_MACHINE_ICONS_LOADED false", "REMAINING_MACHINE_ICONS_LOADED false",
                                                     "MAIN_LOBBY_MACHINE_ICONS_LOADED false"}));
    EXPECT_EQ(Platform::Bundles::LoadedBundles::CountEverywhere(), 0u);
    EXPECT_TRUE(catalogue->newMachineIcons.empty());
    EXPECT_FALSE(manager->isEventLobbyLoaded);
    EXPECT_EQ(lobby.calls.back(), "loaded false");
    EXPECT_EQ(downloader->downloadRetries, 0) << "a clear is not a retry";
    EXPECT_EQ(admin->Requests().size(), asked) << "no download follows a clear";
    // Clearing is refused while a bundle is in use, so success here confirms that the unload
    // reached the cache's own state too.
    EXPECT_TRUE(Platform::ContentBundleCache::ClearCache()) << "with nothing loaded the cache can be cleared";
}

TEST_F(DownloadAssetBundlesPeerTest, ARetryOutsideARunRunsTheStepsOnceAndTheNextOneOpensTheDialog) {
    Publish({{"version", "7"}, {"theme", "holiday"}});
    downloader->Init("7");
    downloader->cachedThemeName = "holiday";
    // Called directly, without a run around it: the counter goes from 0 to 1 and the steps run
    // once.
    auto first = downloader->StartRoutine(downloader->RetryDownloadAssetBundles(false));
    ASSERT_TRUE(FramesUntilDone(first));
    EXPECT_EQ(ArtRequests(), kAllFour);
    EXPECT_EQ(downloader->downloadRetries, 1);
    EXPECT_EQ(ErrorDialogs(), 0);

    // The counter already stands at 1, so this call skips the steps and goes straight to the
    // dialog.
    auto second = downloader->StartRoutine(downloader->RetryDownloadAssetBundles(false));
    ASSERT_TRUE(FramesUntilDone(second));
    EXPECT_EQ(ArtRequests().size(), 4u) << "after the one retry no run follows";
    EXPECT_EQ(ErrorDialogs(), 1);
}

// Needs no fixture, since building an address touches neither network nor cache; a bare engine is
// there only to hold the component.
TEST(DownloadAssetBundlesAddressTest, EventAddressesComeFromTheTemplateAndAShortTemplateMakesNone) {
    Platform::ManualClock clock;
    Platform::Engine engine(clock);
    auto* d = Platform::GameObject::Create("D")->AddComponent<DownloadAssetBundles>();
    d->Init("3.1");
    auto source = d->EventSourceFor("https://art.example/{platform}/{version}/summer/", "lobby");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->address, "https://art.example/Android/3.1/summer/lobby");
    // The folder is "summer" even though the template ends in a slash: the empty part behind that
    // slash is not taken for a name.
    EXPECT_EQ(source->cacheName, "summerlobby3.1");
    EXPECT_FALSE(d->EventSourceFor("no-folder", "lobby")) << "one part: no folder before the word";
    // The smallest template that works: one folder name and the slash behind it.
    EXPECT_TRUE(d->EventSourceFor("folder/", "lobby"));
}

} // namespace

namespace {

// The bundle cache clear of the downloader itself: refused while a bundle is loaded, else the
// cache group's counter (0: nothing fills it) is stored.
TEST(DownloadAssetBundlesCacheTest, ClearingStoresTheCounterOnlyWhenTheCacheWasCleared) {
    Platform::ManualClock clock;
    Platform::Engine engine(clock);
    // No fixture restores the settings in this test, so the old store is kept here and put back at
    // the end.
    auto previous = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
    Platform::ContentBundleCache::ResetForTests();
    auto* d = Platform::GameObject::Create("D")->AddComponent<DownloadAssetBundles>();
    auto* settings = Platform::LocalSettings::Current();

    // Plays the part of a loaded bundle, which makes the cache refuse to be cleared.
    Platform::ContentBundleCache::SetInUse(true);
    d->ClearAssetBundlesCache();
    // Asks for the key and not the value, because a stored 0 and a missing number could look the
    // same.
    EXPECT_FALSE(settings->HasKey(DownloadAssetBundles::AB_CACHE_CLEAR_SAVED_INT));

    Platform::ContentBundleCache::SetInUse(false);
    d->ClearAssetBundlesCache();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(settings->GetInt(DownloadAssetBundles::AB_CACHE_CLEAR_SAVED_INT, -1), 0);
    // The refused call above is not counted.
    EXPECT_EQ(Platform::ContentBundleCache::ClearCount(), 1);

    // Only EXPECT checks stand above, so these two lines run even after a failed one and later
    // tests find the old state.
    Platform::ContentBundleCache::ResetForTests();
    Platform::LocalSettings::SetCurrent(std::move(previous));
}

} // namespace
