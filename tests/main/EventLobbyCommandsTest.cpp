// The eventlobby script command against the game-hub simulator: the event game list it serves
// (set through its admin interface) becomes one tile per column.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/App.h"
#include "main/EventLobbyCommands.h"
#include "main/ScriptDriver.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "server/core/GameServiceFixture.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

using namespace Kestro;
using Morrowgate::KestroCasino::App;

namespace {

// Drives the eventlobby command against a simulator running as a child process, with the answer
// coming back through a real curl client. A test that needs the app sets the served answer through
// the admin route, calls StartApp and only then calls Run; the first test leaves StartApp out, so
// the command meets no application object. Each Run adds the script's output to out, and Printed
// searches it by fragment. TearDown takes down the app before it puts back the settings that
// StartApp replaced.
class EventLobbyCommandsTest : public TestSupport::GameServiceFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        RegisterEventLobbyScriptCommands();
    }
    void TearDown() override {
        Frames(1);
        // The instance can be null here, since a test need not have called StartApp.
        if (auto* app = App::Instance()) app->Object().Destroy();
        Frames(1);
        // The swap back waits until the app has been destroyed and a further frame has run, so
        // whatever it stores on its way down goes to the memory settings and not to the restored
        // ones.
        if (previousSettings_) Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        GameServiceFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }
    void StartApp(const std::string& server) {
        // Fresh memory settings go in before App::Initialize, so the app starts without values
        // left by an earlier run. SetCurrent hands back the settings it replaces, which this
        // fixture owns until TearDown.
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        StartRoot(server);
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        App::Initialize();
        Frames(1);
    }
    void Run(const std::string& script) {
        ScriptDriver driver;
        std::string error;
        // A failed ASSERT leaves only Run, not the test that called it.
        ASSERT_TRUE(ScriptDriver::Parse(script, driver, error)) << error;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The answer travels over a real socket, so frames alone would not give it time; the 2 ms
        // sleep in each pass does. The deadline turns an answer that never comes into a failed
        // expectation instead of an endless loop.
        while (!driver.Finished() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            driver.Advance(engine, [this](const std::string& line) { out.push_back(line); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(driver.Finished()) << "the script did not end";
    }
    bool Printed(const std::string& fragment) const {
        for (const auto& line : out)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    TestSupport::AppSettingsEnv appSettings;
    std::vector<std::string> out;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

TEST_F(EventLobbyCommandsTest, WithoutAnApplicationOrAPlayerNothingIsAsked) {
    Run("eventlobby show\neventlobby dance\n");
    EXPECT_TRUE(Printed("no application object"));
    EXPECT_TRUE(Printed("usage: eventlobby show [USERID]"));
}

TEST_F(EventLobbyCommandsTest, TheServedEventListBecomesOneTilePerColumn) {
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    ASSERT_TRUE(simulator.Start()) << simulator.Error();
    TestSupport::SimulatorAdmin admin(simulator.BaseUrl());
    // Start and expiry are passed on as plain text, which lets the third column below carry values
    // that are no dates.
    auto machine = [](const char* game, const char* board, const char* start, const char* expiry) {
        return nlohmann::json{{"gameId", game}, {"leaderboardId", board}, {"limitedTimeGameStart", start},
                              {"limitedTimeGameExpiration", expiry}};
    };
    // In nlohmann::json a braced list becomes an object only if each element is a pair that starts
    // with a string. That is why {machine(...)} around a single machine is still an array of one.
    const nlohmann::json list = {
        {"gameLists",
         {{{"_id", "event-1"},
           {"name", "Winter Event"},
           {"columns",
            {{{"machines",
               {machine("old", "lb-1", "2001-01-01T00:00:00Z", "2001-02-01T00:00:00Z"),
                machine("now", "lb-2", "2001-03-01T00:00:00Z", "2200-01-01T00:00:00Z")}},
              {"midgroundImg", "LeftSide Ring"}},
             {{"machines", {machine("later", "lb-3", "2199-01-01T00:00:00Z", "2200-01-01T00:00:00Z")}}},
             {{"machines", {machine("broken", "lb-4", "soon", "{\"nested\":[[[")}}}}}}}},
        {"games", nlohmann::json::array()}};
    admin.Route("GET", "/eventGameList/player-7", TestSupport::SimulatorAnswer::Json(list));
    StartApp(simulator.BaseUrl());

    Run("eventlobby show player-7\n");

    EXPECT_TRUE(Printed("eventlobby: Winter Event, 3 columns")) << ::testing::PrintToString(out);
    // In column 0 "old" ended in February 2001 and is listed as earlier, while "now" runs from
    // March 2001 to 2200 and takes the tile.
    EXPECT_TRUE(Printed("tile 0: now, active, board lb-2, earlier old, view on"));
    EXPECT_TRUE(Printed("tile 1: later, upcoming, board lb-3, view off"));
    // Neither "soon" nor the nested text reads as a date, so the column has no game to show, yet
    // it keeps its place as tile 2.
    EXPECT_TRUE(Printed("tile 2: (nothing to show), expired, view on"));
}

TEST_F(EventLobbyCommandsTest, AFailedAnswerIsSaid) {
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    ASSERT_TRUE(simulator.Start()) << simulator.Error();
    TestSupport::SimulatorAdmin admin(simulator.BaseUrl());
    // The status is 200 and only the body is cut off, so the failure has to come from reading the
    // JSON, not from the transport.
    admin.Route("GET", "/eventGameList/player-7", TestSupport::SimulatorAnswer::Text("{\"gameLists\": [", 200));
    StartApp(simulator.BaseUrl());
    Run("eventlobby show player-7\n");
    EXPECT_TRUE(Printed("eventlobby: the event game lists failed")) << ::testing::PrintToString(out);
}

} // namespace
