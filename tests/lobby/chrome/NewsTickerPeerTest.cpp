// The news strip filled from the simulator's real answers through the libcurl client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/BaseEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/chrome/LobbyChromeScene.h"
#include "lobby/chrome/NewsTicker.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "server/api/SimulatorFixture.h"

using TestSupport::SimulatorAnswer;

namespace {

// Runs the strip against the simulator's HTTP answers, so requests and parsing are real and arrive
// some frames later. Tests therefore wait with RunUntil before looking at the row.
class NewsTickerPeerTest : public TestSupport::SimulatorFixture {
protected:
    void SetUp() override {
        // The default log output is silenced for the length of each test and switched back on in
        // TearDown, after the base has finished, so its shutdown is quiet too.
        Platform::Log::SetDefaultSinkEnabled(false);
        SimulatorFixture::SetUp();
        LobbyChromeScene::Register(engine);
    }
    void TearDown() override {
        SimulatorFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }
    // The strip as the lobby scene builds it, asking this test's service on its first frame.
    NewsTicker* Start() {
        auto* ticker = LobbyChromeScene::Build().newsTicker;
        // The service has to be set before the first frame, when the strip sends its request.
        ticker->gameService = &service;
        return ticker;
    }
    // Counts by the start of the URL, so a query string after the path does not matter.
    int NewsRequests() const {
        int count = 0;
        for (const auto& request : admin->Requests())
            if (request.url.rfind("/news/get", 0) == 0) ++count;
        return count;
    }
};

TEST_F(NewsTickerPeerTest, TheServersHeadlinesFillTheRowAndOnlyThoseWithActionsTakeTaps) {
    auto* ticker = Start();
    ASSERT_TRUE(RunUntil([&] { return !ticker->tickers.empty(); }));
    const auto headlines = ticker->Headlines();
    ASSERT_EQ(headlines.size(), 4u);
    EXPECT_EQ(headlines.front(), "Double XP all weekend!");
    std::vector<bool> tappable;
    for (auto* item : ticker->tickers) tappable.push_back(item->GetComponent<Platform::UI::Button>()->interactable);
    // The first headline comes without an action, so it is shown but takes no taps.
    EXPECT_EQ(tappable, (std::vector<bool>{false, true, true, true}));
    EXPECT_TRUE(ticker->scrollRoutine.IsRunning());
}

struct BadAnswer {
    const char* name;
    SimulatorAnswer answer;
};

class NewsTickerBadAnswerTest : public NewsTickerPeerTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(NewsTickerBadAnswerTest, LeavesTheStripEmptyAndStill) {
    // The route is replaced before the strip starts, so its very first request gets the bad
    // answer.
    admin->Route("GET", "/news/get", GetParam().answer);
    auto* ticker = Start();
    // An empty strip proves nothing until the request has gone out; the further 60 frames give the
    // answer time to arrive and be handled.
    ASSERT_TRUE(RunUntil([&] { return NewsRequests() > 0; }));
    Frames(60);
    EXPECT_TRUE(ticker->tickers.empty());
    EXPECT_FALSE(ticker->scrollRoutine.IsRunning());
}

// Covers an error status, valid JSON of the wrong shape, broken text, an empty list, 5000 nested
// arrays and a body cut off on the way. Each must end the same way: no items and no scrolling.
INSTANTIATE_TEST_SUITE_P(
    Answers, NewsTickerBadAnswerTest,
    ::testing::Values(BadAnswer{"ServerError", SimulatorAnswer::Json({{"error", "down"}}, 500)},
                      BadAnswer{"NotAList", SimulatorAnswer::Json({{"headline", "x"}})},
                      BadAnswer{"Garbage", SimulatorAnswer::Text("[{\"headline\": ")},
                      BadAnswer{"EmptyList", SimulatorAnswer::Json(nlohmann::json::array())},
                      BadAnswer{"DeepNesting", SimulatorAnswer::Text(std::string(5000, '[') + std::string(5000, ']'))},
                      BadAnswer{"CutShort", SimulatorAnswer::Text("[{\"headline\":\"A\"}]").Fault("truncate")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewsTickerPeerTest, ANewsChangeRefetchesOnTheReturnAndTheNewListReplacesTheOld) {
    auto* ticker = Start();
    ASSERT_TRUE(RunUntil([&] { return ticker->tickers.size() == 4; }));
    // The new answer is set only after the first four headlines are in, so the two fetches cannot
    // be confused.
    admin->Route("GET", "/news/get",
                 SimulatorAnswer::Json(nlohmann::json::array({{{"headline", "Fresh"}, {"action", ""}}})));
    // The change alone only marks the list as stale; the return sends the request.
    Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent("NEWS_CHANGED"));
    Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent("RETURN_TO_LOBBY"));
    ASSERT_TRUE(RunUntil([&] { return ticker->Headlines() == std::vector<std::string>{"Fresh"}; }));
    // One request from the start and one from the return: the two events together must not fetch
    // twice.
    EXPECT_EQ(NewsRequests(), 2);
}

} // namespace
