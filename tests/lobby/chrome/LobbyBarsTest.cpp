// The lobby controller drives the bars and holds the interaction block around a game's load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/lobby/ToggleBlockInteraction.h"
#include "lobby/LobbyFixture.h"
#include "lobby/chrome/BottomBarManager.h"
#include "lobby/chrome/LobbyChromeScene.h"
#include "lobby/chrome/TopBarManager.h"

using namespace LobbyTests;
using Ostrel::Events::EventDispatcher;

namespace {

// Joins a running lobby controller to real bars and records the interaction blocks it posts.
class LobbyBarsTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // chrome would be built on a half-made lobby.
        if (HasFatalFailure()) return;
        LobbyChromeScene::Register(engine);
        parts = LobbyChromeScene::Build();
        StartLobby();
        // The bars are handed to the controller by hand once the lobby has started, and before any
        // test posts an event that needs them.
        lobby->topBarManager = parts.topBar;
        lobby->bottomBarManager = parts.bottomBar;
        EventDispatcher::AddListener("BLOCK_INTERACTION", {this, &LobbyBarsTest::Heard});
    }
    // The listener points at this fixture, so it goes before the base tears the lobby down.
    void TearDown() override {
        EventDispatcher::RemoveListener("BLOCK_INTERACTION", {this, &LobbyBarsTest::Heard});
        LobbyFixture::TearDown();
    }
    // Keeps state and source together, as in "true OnGameLoad", so the tests can tell who raised
    // or released the block.
    void Heard(const Ostrel::Events::IEvent& event) {
        if (auto* block = dynamic_cast<const Morrowgate::KestroCasino::ToggleBlockInteraction*>(&event))
            blocks.push_back(std::string(block->blocked ? "true " : "false ") + block->source);
    }
    static void Post(const std::string& key) { EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(key)); }

    LobbyChromeScene::Parts parts;
    std::vector<std::string> blocks;
};

// The block and the bar end at different moments: GAME_LOADED releases the block, but the bar
// waits for ReturnToLobby. That call posts its own release even though the block is already off,
// hence the third entry.
TEST_F(LobbyBarsTest, AGameLoadHoldsTheBlockAndHidesTheBarUntilTheGameIsReadyAndTheLobbyReturns) {
    Post("GAME_LOAD");
    EXPECT_EQ(blocks, (std::vector<std::string>{"true OnGameLoad"}));
    EXPECT_FALSE(parts.bottomBar->Object().ActiveSelf());
    Post("GAME_LOADED");
    EXPECT_EQ(blocks, (std::vector<std::string>{"true OnGameLoad", "false OnGameLoaded"}));
    EXPECT_FALSE(parts.bottomBar->Object().ActiveSelf()) << "the bar stays away while the game plays";
    lobby->ReturnToLobby(true);
    EXPECT_EQ(blocks, (std::vector<std::string>{"true OnGameLoad", "false OnGameLoaded", "false ReturnToLobby"}));
    EXPECT_TRUE(parts.bottomBar->Object().ActiveSelf());
}

// One call must reach both bars, in both directions.
TEST_F(LobbyBarsTest, TheControllerScrimsBothBars) {
    lobby->ScrimLobbyBars(true);
    EXPECT_TRUE(parts.topBar->scrim->ActiveSelf());
    EXPECT_TRUE(parts.bottomBar->scrim->ActiveSelf());
    lobby->ScrimLobbyBars(false);
    EXPECT_FALSE(parts.topBar->scrim->ActiveSelf());
    EXPECT_FALSE(parts.bottomBar->scrim->ActiveSelf());
}

} // namespace
