// The web game host with the real headless browser on the simulator's fixture game pages: a
// launch whose ready message reaches the session and whose page hears the mute, and a page that
// fails to load, which ends the launch (without dialogs here: straight back to the lobby).
#include "events/audio/SoundChangedEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "games/MachineSession.h"
#include "games/WebviewHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/webview/ChromiumHost.h"
#include "support/EngineFixture.h"
#include "support/TestHostSimulator.h"
#include "support/SimulatorAdmin.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace {

using Morrowgate::KestroCasino::MachineSession;
using Morrowgate::KestroCasino::WebviewHelper;
using Games = Ostrel::GameHub::CoreGameInfo::Games;

// Keeps the "data" entry of a batch; `at` throws when it is missing, so a batch without it does
// not pass unnoticed. The provider is fixed and does not follow the launched game.
struct Session final : MachineSession {
    void SetActiveMachineData(const Games& game) override { machine = game.Name.value_or(""); }
    void ProcessWebviewEvent(const std::map<std::string, std::string>& args) override { batches.push_back(args.at("data")); }
    std::string GetActiveMachineProvider() const override { return provider; }
    std::string machine, provider = "Kestro";
    std::vector<std::string> batches;
};

class WebviewHelperBrowserTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        // The simulator has to run first: the admin client, the game hub address, the browser
        // arguments and the page address are all taken from it.
        ASSERT_TRUE(simulator_.Start()) << simulator_.Error();
        admin_ = std::make_unique<TestSupport::SimulatorAdmin>(simulator_.BaseUrl());
        Ostrel::Core::Config config;
        config.GameHubServer = simulator_.BaseUrl();
        Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
        Platform::WebView::ChromiumSettings settings;
        // The browser's files go under the test's own temporary folder. `temp_` is declared before
        // `host_`, so the folder outlives the browser host even if TearDown did not reset it.
        settings.browser.tempRoot = temp_.Path();
        settings.browser.extraArguments = simulator_.BrowserArguments();
        host_ = std::make_unique<Platform::WebView::ChromiumHost>(std::move(settings));
        MachineSession::Register(&session_);
        helper_ = Platform::GameObject::Create("WebviewHelper")->AddComponent<WebviewHelper>();
        // The helper gets a plain pointer and `host_` stays the owner, so the helper has to be
        // gone before the host is reset.
        helper_->_webViewTemplate = host_.get();
        Ostrel::Events::EventDispatcher::AddListener("RETURN_TO_LOBBY", returned_);
        Frames(1);
        // The game pages come from a provider-like host over https.
        pages_ = simulator_.PagesOrigin() + "/__games/";
    }
    void TearDown() override {
        Ostrel::Events::EventDispatcher::RemoveListener("RETURN_TO_LOBBY", returned_);
        // Destroying the helper comes first, then frames that let it go, and the browser host is
        // released last. Resetting the host earlier would leave the helper with a dangling
        // pointer.
        if (helper_) helper_->Object().Destroy();
        Frames(2);
        MachineSession::Register(nullptr);
        host_.reset();
    }
    // Bounded by real time, since a real browser works at its own speed and a count of frames
    // would say little. The condition is tested before the clock, so one that already holds
    // returns true without running a frame.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30)) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // The browser host is pumped in each round before the engine's frame, so what it
            // delivers can be handled in that same frame.
            host_->Pump();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    Games Game(const std::string& page) const {
        Games game;
        game.Name = "web_kestro";
        game.Provider = "Kestro";
        // The page name may carry its own query, as in "generic/index.html?lang=en", since it is
        // simply appended to the folder address.
        game.Url = pages_ + page;
        game.Betlines = "1,5";
        return game;
    }
    void OnReturned(const Ostrel::Events::IEvent&) { ++returns_; }

    TestSupport::TestHostSimulator simulator_;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin_;
    TestSupport::TempFolder temp_;
    std::unique_ptr<Platform::WebView::ChromiumHost> host_;
    Session session_;
    WebviewHelper* helper_ = nullptr;
    std::string pages_;
    int returns_ = 0;
    Ostrel::Events::Callback returned_{this, &WebviewHelperBrowserTest::OnReturned};
};

TEST_F(WebviewHelperBrowserTest, AGameReportsReadyAndHearsTheMute) {
    helper_->LaunchGameFromGameInfo(Game("generic/index.html?lang=en"), "main");
    ASSERT_TRUE(PumpUntil([&] {
        // The page may send other batches before the ready one, so the whole list is searched
        // again in each round.
        for (const auto& b : session_.batches)
            if (b.find("gameReady") != std::string::npos) return true;
        return false;
    }));
    EXPECT_EQ(session_.machine, "web_kestro");
    // True stands for muted: the message looked for below carries volume 0.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(true));
    ASSERT_TRUE(PumpUntil([&] {
        // Asks the simulator what the page itself reported receiving, so this proves the whole way
        // from the app's event into the page's script and not just that a script was sent.
        auto [status, body] = admin_->Call("GET", "/games/received?dialect=generic", "");
        // The quotes are searched with backslashes because the message is a JSON text stored as a
        // string inside the JSON answer.
        return status == 200 && body.find(R"({\"name\":\"volume\",\"data\":{\"volume\":0}})") != std::string::npos;
    }));
    helper_->ReturnToLobby();
    EXPECT_FALSE(helper_->IsWebviewActive());
    // No frame is pumped after ReturnToLobby, so the event must have been posted during the call
    // itself.
    EXPECT_EQ(returns_, 1);
}

TEST_F(WebviewHelperBrowserTest, APageThatFailsToLoadEndsTheLaunch) {
    // The launch starts normally, as the address is well formed; the failure comes later from the
    // browser, so it has to be pumped for.
    helper_->LaunchGameFromGameInfo(Game("nosuch/index.html"), "main");
    ASSERT_TRUE(PumpUntil([&] { return returns_ == 1; }));
    EXPECT_FALSE(helper_->IsWebviewActive());
    // A failed load must clear the pending launch as well as the page, or the host would still
    // count as busy.
    EXPECT_FALSE(helper_->LaunchPending());
}

} // namespace
