/*
 * A test puts content on the simulator with Publish, lets Download start the manager and run
 * frames until it is idle, and then reads the outcome from the manager, from loadedPosts or from
 * the captured analytics lines. The simulator, the HTTP client and the bundle cache do real work
 * outside the frames, so waiting here is bounded by the wall clock and not by a frame count. A
 * failed base SetUp leaves the manager null, and TearDown allows for that.
 */
#pragma once
// The lobby tutorial against the simulator's content server: the sign-in fixture's application
// object with the server configuration, the popup scene with the tutorial dialog, a tutorial
// manager whose downloader caches into a temporary folder, recording analytics and the
// FTUE_ASSETS_LOADED posts.
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "analytics/AttributionTokens.h"
#include "analytics/BrindelAnalyticsEvent.h"
#include "app/SignInFixture.h"
#include "events/lobby/FTUEAssetsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/tutorial/LobbyFTUEDialog.h"
#include "lobby/tutorial/LobbyFTUEManager.h"
#include "lobby/tutorial/LobbyFTUETemplates.h"
#include "platform/net/CurlHttpClient.h"
#include "support/AnalyticsTap.h"
#include "support/TempFolder.h"

namespace TutorialTests {

class TutorialFixture : public SignInTests::SignInFixture {
public:
    using SignInFixture::admin;
    using SignInFixture::app;
    using SignInFixture::popups;
    using SignInFixture::simulator;

    // Filled in the constructor so that the entries are in place before any SetUp code runs.
    TutorialFixture() { extraPopupEntries = LobbyFTUETemplates::Entries(); }

    void SetUp() override {
        LobbyFTUETemplates::Register(engine);
        SignInFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
        // here before the simulator is used.
        if (HasFatalFailure()) return;
        Ostrel::Events::EventDispatcher::AddListener("FTUE_ASSETS_LOADED", recorder_);
        // Made after the listener is added, so no post of this manager can be missed.
        manager = MakeManager();
        Frames(1);
    }

    void TearDown() override {
        Ostrel::Events::EventDispatcher::RemoveListener("FTUE_ASSETS_LOADED", recorder_);
        if (manager) manager->Object().Destroy();
        manager = nullptr;
        // The frame runs while the base fixture's objects still exist; the base teardown comes
        // last.
        Frames(1);
        SignInFixture::TearDown();
    }

    // Each manager gets its own client and downloader, but all share the "bundles" folder below
    // temp. A second manager in the same test therefore finds what the first one stored.
    LobbyFTUEManager* MakeManager() {
        auto* m = Platform::GameObject::Create("LobbyFTUEManager")->AddComponent<LobbyFTUEManager>();
        m->serverAddress = simulator->BaseUrl() + "/";
        Platform::Bundles::DownloadLimits limits;
        // Well below the twenty seconds Download waits, so a request that times out still ends
        // within that wait.
        limits.timeout = std::chrono::milliseconds(1500);
        m->SetBundleDownloader(std::make_shared<Platform::Bundles::BundleDownloader>(
            engine, std::make_shared<Platform::Net::CurlHttpClient>(), Platform::Bundles::BundleCache(temp.Path() / "bundles"),
            limits));
        return m;
    }

    // The assertion leaves only this helper; a test that calls it goes on to its next line.
    void Publish(nlohmann::json body) {
        auto [status, answer] = admin->Call("POST", "/content/tutorial", body.dump());
        ASSERT_EQ(status, 200) << answer;
    }

    // Runs the download in real time, at most twenty seconds.
    bool Download(const std::string& version = "3") {
        // The sleep gives the transfer real time and the frames let the manager take up its
        // result. Running out of time returns false instead of failing, so callers wrap the call
        // in ASSERT_TRUE.
        manager->GetFTUEAssets(version);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (manager->IsDownloading() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Frames(1);
        return !manager->IsDownloading();
    }

    std::vector<std::string> PageNames() const {
        std::vector<std::string> names;
        for (const auto& page : manager->GetLobbyFTUEPages()) names.push_back(page ? page->name : "<none>");
        return names;
    }

    // The tutorial's analytics steps, as "step" or "step page".
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& line : analytics.Publisher()) {
            auto fields = TestSupport::AnalyticsTap::Fields(line);
            // Lines of other events, and lines too short to hold a step, are passed over. The
            // fields gameplay_ftue, ftue_skip, p2 give "ftue_skip p2"; other steps are kept
            // without their further fields.
            if (fields.size() < 2 || fields[0] != "gameplay_ftue") continue;
            std::string step = fields[1];
            if (step == "ftue_skip" && fields.size() > 2) step += " " + fields[2];
            steps.push_back(step);
        }
        return steps;
    }
    int TutorialCompletions() const {
        using namespace Morrowgate::KestroCasino::Analytics;
        // When no token resolves the count is 0, whatever was sent.
        const auto token = AttributionTokens::Resolve(BrindelAnalyticsEvent::ADJUST_TUTORIAL_COMPLETE);
        int count = 0;
        for (const auto& line : analytics.Adjust())
            if (token && TestSupport::AnalyticsTap::Fields(line)[0] == *token) ++count;
        return count;
    }

    TestSupport::TempFolder temp;
    TestSupport::AnalyticsTap analytics;
    LobbyFTUEManager* manager = nullptr;
    // areIconsLoaded of each FTUE_ASSETS_LOADED.
    std::vector<bool> loadedPosts;

private:
    void Record(const Ostrel::Events::IEvent& event) {
        if (auto* loaded = dynamic_cast<const Morrowgate::KestroCasino::FTUEAssetsLoadedEvent*>(&event))
            loadedPosts.push_back(loaded->areIconsLoaded);
    }
    // Kept as a member so that RemoveListener gets the same callback as AddListener.
    Ostrel::Events::Callback recorder_{this, &TutorialFixture::Record};
};

} // namespace TutorialTests
