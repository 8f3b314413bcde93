// The profile commands as a script plays them against the game-hub simulator: the dialog opens,
// the player's taps and keys change the nickname, and the server keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "framework/core/OstrelManager.h"
#include "main/ProfileCommands.h"
#include "main/ScriptDriver.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/NetServices.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "support/AppSettingsEnv.h"
#include "support/EngineFixture.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"
#include "ui/profile/ProfileTemplates.h"

namespace {

using Morrowgate::KestroCasino::App;

// Plays profile scripts against a simulator process and real HTTP, with the app's singletons
// rebuilt for each test. SetUp ends with a signed-in player whose profile is loaded, Run plays a
// script to its end, and Until drives the frames that both of them wait on.
class ProfileScriptTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        // The settings replaced here are kept in previous_, so that TearDown can put them back.
        previous_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        Platform::Net::SetSharedHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        Ostrel::Core::Config config;
        // The simulator's address is read only after Start, because it is launched with port 0 and
        // not with a fixed port.
        config.GameHubServer = simulator.BaseUrl();
        Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
        SystemDialogTemplates::Register(engine);
        ProfileTemplates::Register(engine);
        PopupSceneSetup::Build({.extraEntries = ProfileTemplates::Entries(), .withLoadingScreen = false});
        App::Initialize();
        Kestro::RegisterProfileScriptCommands();
        // A session the simulator issued, and its profile.
        TestSupport::SimulatorAdmin admin(simulator.BaseUrl());
        auto [status, body] = admin.Call("POST", "/sessions", "{}");
        ASSERT_EQ(status, 200);
        auto issued = nlohmann::json::parse(body);
        playerId = issued["userId"];
        // The hash has to be set before FetchMe, so that the profile is asked for under the
        // session just issued.
        App::Instance()->SetAuthHash(issued["hash"]);
        bool fetched = false;
        // A failed fetch records its message but leaves fetched false, so the wait below runs to
        // its bound and then stops SetUp.
        App::Instance()->FetchMe([&] { fetched = true; }, [&](const std::string& m) { ADD_FAILURE() << m; });
        ASSERT_TRUE(Until([&] { return fetched; }));
    }
    void TearDown() override {
        // App can still be null here, since GoogleTest runs TearDown even when an assertion ended
        // SetUp early.
        if (auto* app = App::Instance()) app->Object().Destroy();
        Frames(1);
        Platform::Net::SetSharedHttpClient(nullptr);
        Platform::LocalSettings::SetCurrent(std::move(previous_));
        Platform::Log::SetDefaultSinkEnabled(true);
    }
    template <class Pred>
    bool Until(Pred pred) {
        // The bound is 1500 rounds with a 2 ms sleep each, so at least 3 seconds pass before
        // giving up. The sleep gives the simulator real time to answer between frames. The
        // predicate is called once more for the return value, so it must bear a repeat call after
        // it has held.
        for (int i = 0; i < 1500 && !pred(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    std::vector<std::string> Run(const std::string& script) {
        Kestro::ScriptDriver driver;
        std::string error;
        // An EXPECT, because GoogleTest's ASSERT macros need a function returning void.
        EXPECT_TRUE(Kestro::ScriptDriver::Parse(script, driver, error)) << error;
        std::vector<std::string> out;
        auto print = [&](const std::string& s) { out.push_back(s); };
        // The predicate itself moves the script on: Advance returns true while there is more to
        // do, and each round adds a frame.
        Until([&] { return !driver.Advance(engine, print); });
        return out;
    }

    TestSupport::AppSettingsEnv appSettings;
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::string playerId;
    std::unique_ptr<Platform::LocalSettings> previous_;
};

TEST_F(ProfileScriptTest, TapsAndKeysChangeTheNicknameTheServerKeeps) {
    const std::string dialog = "Popups/Middle/PlayerProfileDialog/Panel/";
    auto out = Run("profile open\n"
                   "tap " + dialog + "LeftSide/EditNicknameButton\n"
                   "type --clear " + dialog + "LeftSide/NicknameField Lucky Star\n"
                   "tap " + dialog + "SaveButton\n");
    // The whole printed line is compared, its two leading spaces included.
    EXPECT_TRUE(std::find(out.begin(), out.end(), "  type: the field holds \"Lucky Star\"") != out.end())
        << ::testing::PrintToString(out);
    // The profile takes the new nickname only from the server's success answer.
    ASSERT_TRUE(Until([] { return App::Instance()->UserInfo()->Nickname == "Lucky Star"; }));
    // Asks the simulator directly, so the check does not rest on the app's own copy of the
    // profile.
    TestSupport::SimulatorAdmin admin(simulator.BaseUrl());
    auto [status, body] = admin.Call("GET", "/players/" + playerId, "");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(nlohmann::json::parse(body)["nickname"], "Lucky Star");
    out = Run("profile fetch\nprofile close\n");
    EXPECT_TRUE(std::find(out.begin(), out.end(), "  profile: nickname \"Lucky Star\", avatar \"\", e-mail none") !=
                out.end())
        << ::testing::PrintToString(out);
}

} // namespace
