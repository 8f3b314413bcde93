// The focus rule as the kestro script driver plays it: focus lost, a wait, focus regained.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "main/AppCommands.h"
#include "main/PlatformCommands.h"
#include "main/ScriptDriver.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/net/NetServices.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "support/AppSettingsEnv.h"
#include "support/EngineFixture.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

namespace {

using Morrowgate::KestroCasino::App;

// Builds the application over a fake HTTP client and in-memory settings, then lets scripts drive
// it. Output lines and the session count add up over several Run calls in one test, unless the
// test clears them.
class AppScriptTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // SetCurrent hands back the store it replaces; it is held here until TearDown puts it
        // back.
        previous_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        // Set before the manager and the application are built, so their requests reach the fake
        // from the start.
        Platform::Net::SetSharedHttpClient(http);
        Ostrel::Core::Config config;
        config.GameHubServer = "https://hub.test";
        Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
        SystemDialogTemplates::Register(engine);
        PopupSceneSetup::Build({.withLoadingScreen = false});
        App::Initialize();
        Kestro::RegisterPlatformScriptCommands();
        Kestro::RegisterAppScriptCommands();
        // Listening starts before any script runs, so newSessions counts from zero for the whole
        // test.
        Ostrel::Events::EventDispatcher::AddListener("NEW_SESSION", recorder_);
        // Only the cache group: the session threshold is ten minutes.
        nlohmann::json groups = nlohmann::json::array();
        groups.push_back({{"_id", "1"},
                          {"Name", "cache_setup"},
                          {"Data", {{{"Key", "timeout_threshold_seconds"}, {"Value", "600"}}}}});
        http->QueueAnswer(Platform::Net::HttpVerb::Get, "/config/group/all", 200, groups.dump());
    }
    void TearDown() override {
        Ostrel::Events::EventDispatcher::RemoveListener("NEW_SESSION", recorder_);
        // The application is destroyed and a frame is run while the fake client and the settings
        // are still in place; only then are these globals restored.
        if (auto* app = App::Instance()) app->Object().Destroy();
        Frames(1);
        Platform::Net::SetSharedHttpClient(nullptr);
        Platform::LocalSettings::SetCurrent(std::move(previous_));
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // Runs the script, one frame per second of game time, answering requests as they come.
    void Run(const std::string& text) {
        // A wait of 601 s takes about 601 passes of this loop, far below the limit of 5000. The
        // limit only ends a script that hangs, and the last assertion tells that case from a
        // normal end.
        Kestro::ScriptDriver script;
        std::string error;
        ASSERT_TRUE(Kestro::ScriptDriver::Parse(text, script, error)) << error;
        auto sink = [this](const std::string& line) { out.push_back(line); };
        for (int frame = 0; frame < 5000 && script.Advance(engine, sink); ++frame) {
            // The fake is in on-demand mode, so a request stays open until this call answers it.
            http->CompleteAll();
            // A reply is decoded on a worker; no game time passes while it is on its way.
            for (int i = 0; i < 2000 && App::Instance()->IsConfigFetchInFlight(); ++i) {
                http->CompleteAll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                // A frame of zero length lets the decoded reply be taken up without moving the
                // clock. With a longer frame, the time spent on the worker would count towards the
                // script's waits and the session threshold.
                Frames(1, 0.0);
            }
            Frames(1, 1.0);
        }
        ASSERT_TRUE(script.Finished());
    }
    bool Printed(const std::string& start) const {
        // Compares the start of the line only, so a short text also matches a longer line that
        // begins with it.
        return std::any_of(out.begin(), out.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    }

    TestSupport::AppSettingsEnv settings;
    std::shared_ptr<Platform::Net::FakeHttpClient> http =
        std::make_shared<Platform::Net::FakeHttpClient>(Platform::Net::FakeHttpClient::Mode::OnDemand);
    std::vector<std::string> out;
    int newSessions = 0;

private:
    void Record(const Ostrel::Events::IEvent&) { ++newSessions; }
    Ostrel::Events::Callback recorder_{this, &AppScriptTest::Record};
    std::unique_ptr<Platform::LocalSettings> previous_;
};

TEST_F(AppScriptTest, AShortAbsenceStaysInTheSessionAndALongOneStartsANewOne) {
    // An absence of 300 s is below the threshold of 600 s, so the session goes on and the
    // configuration request remains the only one.
    Run("app config\n"
        "focus lost\nwait 300s\nfocus regained\n"
        "app state\n");
    EXPECT_TRUE(Printed("  app: configuration loaded, session threshold 600 s"));
    EXPECT_EQ(newSessions, 0);
    EXPECT_EQ(http->Requests().size(), 1u);

    // Nobody is signed in: the new session only fetches the configuration again.
    Run("focus lost\nwait 601s\nfocus regained\napp state\n");
    // 601 s is just past the threshold. Both counts run on from the first script: sessions go from
    // 0 to 1 and requests from 1 to 2.
    EXPECT_EQ(newSessions, 1);
    EXPECT_EQ(http->Requests().size(), 2u);
    EXPECT_TRUE(Printed("  app: threshold 600 s"));
    // Needed beside the check above, which would also match the longer line with the waiting
    // routine.
    EXPECT_FALSE(Printed("  app: threshold 600 s, session-expired routine waiting"));
}

} // namespace

namespace {

TEST_F(AppScriptTest, TheProfileLineShowsWhatThePlayerSeesAndNeverTheId) {
    Run("app profile\n");
    EXPECT_TRUE(Printed("  app: no profile yet"));
    // Without this, the checks below would also see the lines of the first script.
    out.clear();
    App::UserInfoRecord info;
    info.ID = "5f0c1d2e3a4b5c6d7e8f9a0b";
    info.Username = "Guest880d4";
    info.XpLevel = 7;
    info.Coins = 250000;
    info.NumOfSessions = 3;
    App::Instance()->SetUserInfo(info);
    Run("app profile\n");
    EXPECT_TRUE(Printed("  app: profile Guest880d4, level 7, coins 250000, sessions 3, guest"));
    // Looks for the first eight characters of the id, so a shortened id would be found as well as
    // the full one.
    for (const auto& line : out) EXPECT_EQ(line.find("5f0c1d2e"), std::string::npos) << line;
}

} // namespace
