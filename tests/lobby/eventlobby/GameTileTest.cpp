// An event game tile: which machine of its column it shows and in which state, its pictures from
// the lobby art, its sheen and its view button.
#include <gtest/gtest.h>

#include "EventLobbyFixture.h"
#include "games/bundles/AssetBundleManager.h"
#include "lobby/eventlobby/GameTile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace EventLobbyTests;
using namespace Morrowgate::KestroCasino;
using Platform::GameObject;
using Status = GameTile::ColumnStatus;

namespace {

// The dates stay strings, as the tile receives them, so a case can also hand over text that is not
// a date.
struct Dates {
    std::string game;
    std::string board;
    std::string start;
    std::string expiry;
};

GameTile::Columns Column(const std::vector<Dates>& machines) {
    GameTile::Columns column;
    // Machines is optional. Creating it here means that Column({}) has an empty list, which is a
    // different input from a default Columns with no list at all.
    column.Machines.emplace();
    for (const auto& dates : machines) {
        GameTile::Machines machine;
        machine.GameId = dates.game;
        machine.LeaderboardId = dates.board;
        machine.LimitedTimeGameStart = dates.start;
        machine.LimitedTimeGameExpiration = dates.expiry;
        column.Machines->push_back(machine);
    }
    return column;
}

class GameTileTest : public EventLobbyFixture {
protected:
    void SetUp() override {
        EventLobbyFixture::SetUp();
        root = GameObject::Create("Tile");
        tile = root->AddComponent<GameTile>();
        tile->tile = root->AddComponent<Platform::UI::Image>();
        tile->icon = GameObject::Create("Icon", root)->AddComponent<Platform::UI::Image>();
        tile->gameName = GameObject::Create("Name", root)->AddComponent<Platform::UI::Image>();
        tile->tileSheen = Figure("TileSheen", root, {});
        tile->buttonSheen = Figure("ButtonSheen", root, {});
        tile->eventBanner = GameObject::Create("EventBanner", root);
        tile->eventBanner->SetActive(false);
        manager = AssetBundleManager::Instance();
        // There are exactly two pictures, so a third tile has to wrap round to the first.
        manager->tileSprites = std::vector<Platform::UI::SpritePtr>{Platform::UI::Sprite::Create("GameTile1", 1, 1),
                                                                     Platform::UI::Sprite::Create("GameTile2", 1, 1)};
        // The position in the pictures is kept by the manager and outlasts a test. Without the
        // reset, the first picture given out would depend on the tests run before.
        manager->currentTile = 0;
        // Both sheen clips last one second, which the timing test below relies on.
        manager->sheenData = Platform::UI::SkeletonData::Create("sheen", {{"TileSheen", 1.0f}, {"Idle", 1.0f}});
        manager->sheenMat = "sheen-material";
        Frames(1);
    }
    // Drops the pictures and the sheen art from the manager, which outlives the test, before the
    // engine is torn down.
    void TearDown() override {
        manager->tileSprites.reset();
        manager->sheenData.reset();
        EventLobbyFixture::TearDown();
    }

    AssetBundleManager* manager = nullptr;
    GameObject* root = nullptr;
    GameTile* tile = nullptr;
};

TEST_F(GameTileTest, TheColumnsMachinesDecideTheStatusAndTheMachineShown) {
    // With the clock at 12:00 these are 10:00, 11:00, 13:00 and 14:00.
    const std::string past = At(-7200), earlier = At(-3600), soon = At(3600), later = At(7200);
    struct Case {
        const char* name;
        std::vector<Dates> machines;
        Status status;
        std::string current;
        std::string alternative;
    };
    // Machines that are over are passed over as long as another one is running or still to come,
    // and among those the earliest start wins. Take a from 10:00 to 11:00 and b from 11:00 to
    // 13:00: at noon b is shown as active, and a becomes the alternative because it has another
    // board. With the same board there is no alternative. If all are over, the latest start is
    // shown as expired.
    const Case cases[] = {
        {"all over: the latest start", {{"a", "b1", past, earlier}, {"b", "b2", earlier, earlier}}, Status::expired, "b", ""},
        {"one running", {{"a", "b1", past, earlier}, {"b", "b2", earlier, soon}}, Status::active, "b", "a"},
        {"the earliest live start", {{"late", "b1", soon, later}, {"now", "b2", earlier, later}}, Status::active, "now", ""},
        {"none started yet", {{"a", "b1", soon, later}, {"b", "b2", later, later}}, Status::upcoming, "a", ""},
        {"same board: no alternative", {{"a", "b1", past, earlier}, {"b", "b1", earlier, soon}}, Status::active, "b", ""},
        {"unreadable dates are left out", {{"bad", "b1", "someday", "never"}, {"b", "b2", earlier, soon}}, Status::active, "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status passed in is active in each case, so the expired and upcoming results show
        // that the machines' dates override it.
        EXPECT_EQ(tile->SetGameInfo(Column(c.machines), Status::active), c.current);
        EXPECT_EQ(tile->eventStatus, c.status);
        EXPECT_EQ(tile->altMachine ? tile->altMachine->GameId.value_or("") : "", c.alternative);
    }
}

TEST_F(GameTileTest, AColumnWithoutReadableMachinesShowsNothing) {
    // Three ways to have nothing to show: an empty list, a machine whose dates cannot be read
    // (there is no month 13) and no list at all. Each must turn the passed active status into
    // expired and leave no current machine.
    for (const auto& column : {Column({}), Column({{"bad", "b", "", "2026-13-45T99:00:00Z"}}), GameTile::Columns{}}) {
        EXPECT_EQ(tile->SetGameInfo(column, Status::active), "");
        EXPECT_FALSE(tile->currentMachine);
        EXPECT_EQ(tile->eventStatus, Status::expired);
    }
}

TEST_F(GameTileTest, PicturesComeFromTheLobbyLookupsAndTheRankingLabelShowsTheBanner) {
    // Only the icon is entered for g1, not the name. The icon placeholder is therefore replaced,
    // while the name keeps the picture it had.
    lobby.icons["g1"] = Platform::UI::Sprite::Create("square-g1", 1, 1);
    tile->icon->SetSprite(Platform::UI::Sprite::Create("placeholder", 1, 1));
    tile->gameName->SetSprite(Platform::UI::Sprite::Create("placeholder-name", 1, 1));
    auto column = Column({{"g1", "b1", At(-60), At(60)}});
    (*column.Machines)[0].Label = "BOTS";
    tile->SetGameInfo(column, Status::expired);
    EXPECT_EQ(tile->icon->SpriteName(), "square-g1");
    EXPECT_EQ(tile->gameName->SpriteName(), "placeholder-name") << "no name picture leaves the one there";
    EXPECT_TRUE(tile->eventBanner->ActiveSelf());
}

TEST_F(GameTileTest, InitTakesTheNextTilePictureOnceAndRunsTheSheen) {
    // The sheen waits half a second after Init. A frame of 0.6 seconds passes that and starts the
    // tile's clip; the button's clip follows when the one-second tile clip is over, which the
    // frame of 1.01 seconds reaches.
    tile->delay = 0.5f;
    tile->Init(7);
    EXPECT_EQ(tile->tile->SpriteName(), "GameTile1");
    EXPECT_EQ(tile->tileSheen->material, "sheen-material");
    // A second Init must not take another picture. If it did, the tile would now show GameTile2
    // and the tiles after it would be shifted by one.
    tile->Init(7);
    EXPECT_EQ(tile->tile->SpriteName(), "GameTile1") << "the cached picture stays";
    Frames(1, 0.6);
    EXPECT_EQ(Playing(tile->tileSheen), "TileSheen");
    EXPECT_EQ(Playing(tile->buttonSheen), "-");
    Frames(1, 1.01);
    EXPECT_EQ(Playing(tile->buttonSheen), "Idle");
}

TEST_F(GameTileTest, AnUpcomingTileCannotBeViewedAndAnInactiveOneSheensWhenShown) {
    auto* button = GameObject::Create("View", root)->AddComponent<Platform::UI::Button>();
    tile->viewButton = button;
    // The machine starts in 60 seconds, so the tile is upcoming although active was passed, and
    // its view button must not take taps.
    tile->SetGameInfo(Column({{"g", "b", At(60), At(120)}}), Status::active);
    root->SetActive(false);
    // Init on a hidden tile cannot start the sheen. It is left for the moment the tile is shown,
    // which the last two lines check.
    tile->Init(0);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(tile->IsSheenRunning());
    root->SetActive(true);
    EXPECT_TRUE(tile->IsSheenRunning());
}

TEST_F(GameTileTest, TilesRoundRobinThePictures) {
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        auto* other = GameObject::Create("Tile" + std::to_string(i))->AddComponent<GameTile>();
        other->tile = other->Object().AddComponent<Platform::UI::Image>();
        // The argument does not pick the picture: Init(7) in an earlier test takes GameTile1 as
        // well. The manager's position does, so three tiles get pictures 1, 2 and 1 again.
        other->Init(i);
        seen.push_back(other->tile->SpriteName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"GameTile1", "GameTile2", "GameTile1"}));
}

} // namespace

namespace {

TEST_F(GameTileTest, WithoutTilePicturesTheTileKeepsItsOwnAndStillStarts) {
    tile->tile->SetSprite(Platform::UI::Sprite::Create("scene-tile", 1, 1));
    // A missing list and an empty one are separate inputs. The empty one passes a check for
    // presence but has no next picture to take, so the tile has to keep its own in both cases.
    for (auto pictures : {std::optional<std::vector<Platform::UI::SpritePtr>>{},
                          std::optional<std::vector<Platform::UI::SpritePtr>>{std::vector<Platform::UI::SpritePtr>{}}}) {
        manager->tileSprites = pictures;
        manager->sheenData.reset();
        EXPECT_EQ(tile->Init(0), tile);
        EXPECT_EQ(tile->tile->SpriteName(), "scene-tile");
        // The sheen routine runs even without art and simply plays nothing, so the missing art
        // must not make it fail in the frames that follow.
        EXPECT_TRUE(tile->IsSheenRunning());
        Frames(2, 1.0);
        EXPECT_EQ(Playing(tile->tileSheen), "-") << "no sheen art, no sheen";
    }
}

} // namespace
