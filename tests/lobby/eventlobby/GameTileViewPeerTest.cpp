// The tile's view button against the game-hub simulator: the player's ranking is asked for with
// the tile's board, and every way out of the wait gives the player the lobby back.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/App.h"
#include "lobby/eventlobby/GameTile.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "server/core/GameServiceFixture.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace {

// Sends real HTTP requests to a simulator in a process of its own. The process is shared by the
// whole suite because starting it is slow compared with a test, so SetUp resets its state each
// time.
class GameTileViewPeerTest : public TestSupport::GameServiceFixture {
protected:
    static void SetUpTestSuite() {
        // Port 0 lets the system choose a free port. The real one is known only after Start, which
        // is why the tests take the address from BaseUrl().
        simulator = std::make_unique<TestSupport::PeerProcess>("simulator.js", std::vector<std::string>{"--port", "0"});
        if (!simulator->Start()) GTEST_FAIL() << simulator->Error();
    }
    static void TearDownTestSuite() { simulator.reset(); }

    void SetUp() override {
        // If the simulator did not start, each test stops here, before any of the members below
        // are set. TearDown has to cope with that.
        ASSERT_TRUE(simulator && simulator->Port() > 0);
        Platform::Log::SetDefaultSinkEnabled(false);
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator->BaseUrl());
        admin->Reset();
        // SetCurrent hands back the settings that were in use. They are kept and restored in
        // TearDown, so the tests write only to memory.
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        StartRoot(simulator->BaseUrl());
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        SystemDialogTemplates::Register(engine);
        popups = PopupSceneSetup::Build({.withLoadingScreen = false});
        App::Initialize();
        app = App::Instance();
        ASSERT_NE(app, nullptr);
        App::UserInfoRecord user;
        // This id and the board id "lb-0" below make up the path of the ranking request, so the
        // paths in the tests must change along with them.
        user.ID = "player-7";
        app->SetUserInfo(user);
        Frames(1);

        tile = GameObject::Create("Tile")->AddComponent<GameTile>();
        tile->loadingSpinner = GameObject::Create("Spinner", &tile->Object());
        tile->loadingSpinner->SetActive(false);
        GameTile::Columns column;
        GameTile::Machines machine;
        machine.GameId = "g1";
        machine.LeaderboardId = "lb-0";
        // A window from 2000 to 2200 keeps the machine running under any clock these tests use, so
        // SetGameInfo picks g1 whatever status is passed.
        machine.LimitedTimeGameStart = "2000-01-01T00:00:00Z";
        machine.LimitedTimeGameExpiration = "2200-01-01T00:00:00Z";
        column.Machines = std::vector{machine};
        ASSERT_EQ(tile->SetGameInfo(column, GameTile::ColumnStatus::expired), "g1");
        Frames(1);
    }
    void TearDown() override {
        // The null checks cover a SetUp that stopped early. Dialogs are closed and the app
        // destroyed with frames in between, so that their clean-up runs while the settings and the
        // engine are still there.
        if (popups) popups->CloseAllActiveDialogs(true);
        Frames(2);
        if (app) app->Object().Destroy();
        Frames(1);
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        GameServiceFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // Returns title and body joined by "|", or an empty string when no error dialog is open. A
    // missing text field becomes "?", so an incomplete dialog cannot match the expected text.
    std::string ErrorShown() const {
        auto* dialog = dynamic_cast<ErrorGenericDialog*>(popups->GetActiveDialog(DialogName::ERROR_GENERIC));
        if (!dialog) return "";
        return (dialog->titleText ? dialog->titleText->GetText() : "?") + "|" +
               (dialog->bodyText ? dialog->bodyText->GetText() : "?");
    }
    // The path only has to begin with the ranking path, so a request with a query string after it
    // is counted too.
    int RankingRequests() const {
        int count = 0;
        for (const auto& request : admin->Requests())
            if (request.path.find("/lboards/v1/leaderboard/lb-0/userid/player-7") == 0) ++count;
        return count;
    }

    static inline std::unique_ptr<TestSupport::PeerProcess> simulator;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    TestSupport::AppSettingsEnv appSettings;
    PopupManager* popups = nullptr;
    App* app = nullptr;
    GameTile* tile = nullptr;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

TEST_F(GameTileViewPeerTest, EveryAnswerUnblocksInputAndOnlyAFailureShowsTheError) {
    const std::string path = "/lboards/v1/leaderboard/lb-0/userid/player-7";
    struct Case {
        const char* name;
        std::optional<TestSupport::SimulatorAnswer> answer;
        std::string error;
    };
    const std::string noData =
        "No Leaderboard Data|There is no leaderboard data available for this machine. Please try again later.";
    // An empty answer leaves the simulator's own ranking in place, which must show no error. A
    // status of 500 and a dropped connection must both end in the same message to the player.
    const Case cases[] = {
        {"the simulator's ranking", std::nullopt, ""},
        {"a server error", TestSupport::SimulatorAnswer::Json({{"errorMsg", "down"}}, 500), noData},
        {"a dropped connection", TestSupport::SimulatorAnswer::Text("").Fault("drop"), noData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with the simulator's own answers and an empty record of requests, so
        // the route and the count of the case before do not carry over.
        admin->Reset();
        if (c.answer) admin->Route("GET", path, *c.answer);
        tile->OpenLeaderboardView();
        // The block has to be there as soon as the call returns. If it came a frame later, a
        // second tap could get through.
        ASSERT_TRUE(app->IsInputBlocked());
        auto* blocker = popups->GetActiveDialog(DialogName::INPUT_BLOCKER);
        ASSERT_NE(blocker, nullptr);
        if (auto* scrim = blocker->GetScrim()) {
            auto* picture = scrim->GetComponent<Platform::UI::Graphic>();
            ASSERT_NE(picture, nullptr);
            // The blocker catches taps without darkening the lobby, so its picture is fully
            // transparent.
            EXPECT_FLOAT_EQ(picture->Alpha(), 0);
        }
        EXPECT_TRUE(tile->loadingSpinner->ActiveSelf());
        // The answer arrives over a real connection after an unknown number of frames, so the test
        // waits for the tile's own flag and then gives the dialogs three frames to settle.
        ASSERT_TRUE(RunUntil([&] { return !tile->IsAwaitingRanking(); }));
        Frames(3);
        EXPECT_FALSE(app->IsInputBlocked());
        EXPECT_FALSE(tile->loadingSpinner->ActiveSelf());
        EXPECT_EQ(ErrorShown(), c.error);
        // A dropped answer on a kept-alive connection is sent once more by the HTTP client itself.
        EXPECT_GE(RankingRequests(), 1);
        // Closes the error dialog, if there was one. Otherwise the next case would read this
        // case's message.
        popups->CloseAllActiveDialogs(true);
        Frames(2);
    }
}

TEST_F(GameTileViewPeerTest, ATileWithoutAMachineOrGoneBeforeTheAnswerLeavesNoBlockBehind) {
    auto* empty = GameObject::Create("Empty")->AddComponent<GameTile>();
    Frames(1);
    // Without a machine there is no board to ask for, so the call must not leave a block that no
    // answer would ever lift.
    empty->OpenLeaderboardView();
    Frames(2);
    EXPECT_FALSE(app->IsInputBlocked());

    // The delay of 300 milliseconds makes sure that the tile is destroyed while its request is
    // still on the way.
    admin->Route("GET", "/lboards/v1/leaderboard/lb-0/userid/player-7",
                 TestSupport::SimulatorAnswer::Json(nlohmann::json::object()).DelayMs(300));
    tile->OpenLeaderboardView();
    ASSERT_TRUE(app->IsInputBlocked());
    tile->Object().Destroy();
    // A single frame is enough: the tile gives up its block when it is destroyed and does not wait
    // for the answer.
    Frames(1);
    EXPECT_FALSE(app->IsInputBlocked()) << "the block goes with the tile, in the frame it is destroyed";
    // The request had been sent and still reaches the simulator. The frames after it give the late
    // answer time to come in, and it must not open an error for a tile that is gone.
    ASSERT_TRUE(RunUntil([&] { return RankingRequests() == 1; }));
    Frames(40, 0.02);
    EXPECT_EQ(ErrorShown(), "");
}

} // namespace
