// The event column's background and bookends from its record's tags, the bookends' fades, the
// simpler event button and the blinking short banner.
#include <gtest/gtest.h>

#include "EventLobbyFixture.h"
#include "lobby/eventlobby/BookendController.h"
#include "lobby/eventlobby/DoubleSquareButtonOrganizer.h"
#include "lobby/eventlobby/EventGameButton.h"
#include "lobby/eventlobby/GameButtonOrganizer.h"
#include "lobby/eventlobby/ShortIconBanner.h"
#include "platform/ui/Image.h"

using namespace EventLobbyTests;
using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace {

// Builds a whole event column by hand: a background figure, four bookends and two games under one
// root. The background and bookends start inactive, so any that is active later was switched on by
// the column.
class ColumnTest : public EventLobbyFixture {
protected:
    void SetUp() override {
        EventLobbyFixture::SetUp();
        root = GameObject::Create("Column");
        column = root->AddComponent<DoubleSquareButtonOrganizer>();
        // The figure has only the skins default and Winter. Tests rely on that to tell a skin the
        // art has from one it lacks.
        column->columnBG = Figure("BG", root, {"FadeIn", "animation"}, {"default", "Winter"});
        column->columnBG->Object().SetActive(false);
        // Walks the addresses of the column's four pointers, so that one loop both makes the
        // bookends and fills in the members.
        for (auto** bookend : {&column->leftWing, &column->rightWing, &column->intro, &column->ring}) {
            auto* object = GameObject::Create("Bookend", root);
            object->SetActive(false);
            *bookend = object->AddComponent<BookendController>();
        }
        // The link back to the column matters: a game's set-up and exit act on the column through
        // its parent.
        for (auto** game : {&column->game1, &column->game2}) {
            *game = GameObject::Create("Game", root)->AddComponent<GameButtonOrganizer>();
            (*game)->parent = column;
        }
        // One frame lets the new components start before a test uses them.
        Frames(1);
    }
    // Sets a record that holds nothing but the space-separated tags, which the column then reads
    // when its background is set.
    void Tags(const std::string& tags) {
        DoubleSquareButtonOrganizer::Columns record;
        record.MidgroundImg = tags;
        column->SetColumnData(record);
    }

    GameObject* root = nullptr;
    DoubleSquareButtonOrganizer* column = nullptr;
};

TEST_F(ColumnTest, LeftSideAndRingShowTheirBookendsAndNoBackground) {
    Tags("LeftSide Ring");
    // The record's tags decide the outcome here. Neither of them names a skin, so the background
    // stays hidden.
    column->SetColumnBackground("ignored", false);
    EXPECT_TRUE(column->leftWing->Object().ActiveSelf());
    EXPECT_TRUE(column->ring->Object().ActiveSelf());
    EXPECT_FALSE(column->rightWing->Object().ActiveSelf());
    EXPECT_FALSE(column->columnBG->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(column->ring->Object().Transform().localScale.x, 1) << "a 16:9 screen leaves the ring alone";
}

TEST_F(ColumnTest, ASkinTagDressesTheBackgroundAndNudgesTheGamesOnce) {
    Tags("Winter");
    column->SetColumnBackground("", false);
    // The repeated call is the point of the test: the games must end at -20 and 10, where a second
    // nudge would give -40 and 20.
    column->SetColumnBackground("", false);
    EXPECT_TRUE(column->columnBG->Object().ActiveSelf());
    EXPECT_EQ(column->columnBG->SkinName(), "Winter");
    EXPECT_EQ(Playing(column->columnBG), "FadeIn");
    EXPECT_FLOAT_EQ(column->game1->Object().Transform().anchoredPosition.y, -20);
    EXPECT_FLOAT_EQ(column->game2->Object().Transform().anchoredPosition.y, 10);
    // Long enough for the fade-in to end and the idle animation to follow it.
    Frames(90);
    EXPECT_EQ(Playing(column->columnBG), "animation");
}

// Summer is not among the figure's skins, so the background stays off instead of showing in a
// wrong skin.
TEST_F(ColumnTest, ASkinTheArtLacksHidesTheBackground) {
    Tags("Summer");
    column->SetColumnBackground("", false);
    EXPECT_FALSE(column->columnBG->Object().ActiveSelf());
}

TEST_F(ColumnTest, ASquareButtonSetUpWhileAnimatingDressesTheColumnAfterItsEntry) {
    Tags("RightSide");
    // While an animation is due, the set-up hides the root and only notes that the dressing is
    // still to be done. The right bookend must wait for AnimateEntry, or it would show before the
    // column does.
    column->game1->SetupSquareGameButton(nullptr, nullptr, true, "", false, "", false, false);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(column->rightWing->Object().ActiveSelf());
    EXPECT_TRUE(column->shouldSetBGAfterAnim);

    column->AnimateEntry(false);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_TRUE(column->game1->Object().ActiveSelf());
    EXPECT_TRUE(column->game2->Object().ActiveSelf());
    EXPECT_TRUE(column->rightWing->Object().ActiveSelf());
    // Read before any frame has run, so 0.6 is the scale at which the entry leaves the game, not
    // the one it ends with.
    EXPECT_FLOAT_EQ(column->game1->Object().Transform().localScale.x, 0.6f);
}

TEST_F(ColumnTest, TallModeDestroysBothGamesAndShowsTheLogo) {
    column->tallLogo = GameObject::Create("TallLogo", root);
    column->tallLogo->SetActive(false);
    column->SetupTallMode();
    // The games are gone only after a frame has passed, which is also when the child count can be
    // trusted to drop.
    Frames(1);
    EXPECT_EQ(column->game1, nullptr);
    EXPECT_EQ(column->game2, nullptr);
    EXPECT_TRUE(column->tallLogo->ActiveSelf());
    // The background, four bookends and the logo make 6; with the two games it would be 8.
    EXPECT_EQ(root->ChildCount(), 6u);
}

TEST_F(ColumnTest, TheCharacterPlaysEveryTenSecondsWhileActive) {
    column->SetCharacter(Figure("Character", root, {"animation"}));
    column->AnimateCharacter();
    EXPECT_EQ(Playing(column->character), "animation");
    Frames(3, 1.0);
    // Emptying the tracks makes sure that the animation seen below was started anew. The steps add
    // up to 3 + 8 = 11 s, just past the ten-second repeat.
    column->character->State().ClearTracks();
    Frames(8, 1.0);
    EXPECT_EQ(Playing(column->character), "animation");
}

// Covers parts that work without a column, so each test builds its own objects.
class BookendTest : public EventLobbyFixture {};

TEST_F(BookendTest, ArtFadesInThenIdlesAndAFadeOutSwitchesTheBookendOff) {
    auto* figure = Figure("Bookend", nullptr, {"FadeIn", "FadeOut", "animation"});
    auto* bookend = figure->Object().AddComponent<BookendController>();
    bookend->OnArtAssigned();
    EXPECT_EQ(Playing(figure), "FadeIn");
    // The fade-in runs at one and a half times the speed. The speed must return to 1 for the idle
    // animation, as the time scale belongs to the whole figure and not to one track.
    EXPECT_FLOAT_EQ(figure->State().timeScale, 1.5f);
    Frames(60);
    EXPECT_EQ(Playing(figure), "animation");
    EXPECT_FLOAT_EQ(figure->State().timeScale, 1);

    bookend->TriggerFadeOut();
    EXPECT_EQ(Playing(figure), "FadeOut");
    EXPECT_TRUE(figure->Object().ActiveSelf());
    // The object stays active until the fade-out has played, since switching it off at once would
    // cut the fade short. The limit of 120 frames keeps a fade that fails to end from hanging the
    // test.
    EXPECT_TRUE(FramesUntil([&] { return !figure->Object().ActiveSelf(); }, 120));
}

TEST_F(BookendTest, ABookendWithoutArtStillGoesAwayWhenFadedOut) {
    auto* object = GameObject::Create("Bare");
    auto* bookend = object->AddComponent<BookendController>();
    // There is no animation to wait for, so the bookend goes inactive within the call, with no
    // frame in between.
    bookend->TriggerFadeOut();
    EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(BookendTest, TheShortBannerBlinksItsChosenPicturesAndIgnoresUnknownNames) {
    auto* object = GameObject::Create("Short");
    object->SetActive(false);
    auto* image = object->AddComponent<Platform::UI::Image>();
    auto* banner = object->AddComponent<ShortIconBanner>();
    banner->banners = {{"New", Platform::UI::Sprite::Create("new-on", 1, 1), Platform::UI::Sprite::Create("new-off", 1, 1)}};
    // An unknown name leaves the object inactive; a known one both activates it and shows the
    // first picture of its pair.
    banner->Init("Missing");
    EXPECT_FALSE(object->ActiveSelf());
    banner->Init("New");
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(image->SpriteName(), "new-on");
    // Each step of 1.01 s brings one swap, from on to off and then back again.
    Frames(1, 1.01);
    EXPECT_EQ(image->SpriteName(), "new-off");
    Frames(1, 1.01);
    EXPECT_EQ(image->SpriteName(), "new-on");
}

TEST_F(BookendTest, TheEventButtonShowsItsWingsAndCharacterAndWatchesItsExpiry) {
    auto* object = GameObject::Create("EventButton");
    auto* button = object->AddComponent<EventGameButton>();
    auto* wing = GameObject::Create("Wing", object);
    wing->SetActive(false);
    button->leftWing = wing->AddComponent<BookendController>();
    button->character = Figure("Character", object, {"animation"});
    button->character->Object().SetActive(false);
    button->gameIcon = GameObject::Create("Icon", object)->AddComponent<Platform::UI::Image>();
    EventGameButton::Columns record;
    record.MidgroundImg = "LeftSide Character";
    // The record is in place before the set-up, which takes from its tags that the left wing and
    // the character should show.
    button->columnData = record;
    Frames(1);
    // Of the two sprites passed in, the second ends up on the icon, as the name check below shows.
    button->SetupGameButton(Platform::UI::Sprite::Create("icon", 10, 10), Platform::UI::Sprite::Create("name", 5, 5),
                            false, "", true, At(2));
    EXPECT_TRUE(wing->ActiveSelf());
    EXPECT_TRUE(button->character->Object().ActiveSelf());
    EXPECT_EQ(Playing(button->character), "animation");
    EXPECT_EQ(button->gameIcon->SpriteName(), "name");
    EXPECT_TRUE(button->IsTimerRunning());
    // Four seconds carry the clock past the expiry from At(2). A count of exactly 1 also shows
    // that the remaining frames do not ask for another reload.
    Frames(4, 1.0);
    EXPECT_EQ(lobby.reloads, 1);
}

} // namespace

#include "events/lobby/EventLobbyAssetsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "games/bundles/AssetBundleManager.h"
#include "games/bundles/AssetBundleSkeletonGraphic.h"

namespace {

// The left wing serves as the witness: its figure has a FadeOut animation that the column's exit
// would play. Clearing the tracks between the two calls means that a fade seen afterwards could
// only come from the second button, and "-" is what Playing gives for an empty track.
TEST_F(ColumnTest, BothSquareButtonsLeavingRunTheColumnsExitOnce) {
    auto* wingFigure = column->leftWing->Object().AddComponent<Platform::UI::SkeletonAnimation>();
    wingFigure->skeletonData = Platform::UI::SkeletonData::Create("wing", {{"FadeOut", 0.5f}});
    column->leftWing->Object().SetActive(true);
    column->game1->AnimateSquareButtonExit(true);
    wingFigure->State().ClearTracks();
    column->game2->AnimateSquareButtonExit(true);
    EXPECT_TRUE(column->isAnimatingExit);
    EXPECT_EQ(Playing(wingFigure), "-") << "the second button does not run the column's exit again";
}

// The art manager is a single shared instance, so the test sets its state by hand and resets it at
// the end. With the loaded flag false, the bookend has to wait and plays nothing for two frames.
TEST_F(BookendTest, ABookendFadesInWhenTheEventLobbyArtArrives) {
    auto* manager = AssetBundleManager::Instance();
    auto* source = Figure("LeftBookendArt", nullptr, {"FadeIn", "animation", "FadeOut"});
    // The figure made above stands for the loaded art. The map holds a plain pointer to its
    // object, which belongs to this test.
    manager->eventLobby[AssetBundleManager::AssetKey::EVENT_LOBBY_LEFT_BOOKEND] = &source->Object();
    manager->isEventLobbyLoaded = false;

    auto* object = GameObject::Create("LeftBookend");
    auto* figure = object->AddComponent<Platform::UI::SkeletonAnimation>();
    auto* art = object->AddComponent<AssetBundleSkeletonGraphic>();
    art->graphicKey = AssetBundleManager::AssetKey::EVENT_LOBBY_LEFT_BOOKEND;
    object->AddComponent<BookendController>();
    Frames(2);
    EXPECT_EQ(Playing(figure), "-");

    // The flag is raised before the event, so that whoever hears the event and asks the manager
    // finds the art loaded.
    manager->isEventLobbyLoaded = true;
    Ostrel::Events::EventDispatcher::TriggerEvent(EventLobbyAssetsLoadedEvent());
    Frames(2);
    EXPECT_EQ(Playing(figure), "FadeIn");
    EXPECT_FLOAT_EQ(figure->State().timeScale, 1.5f);
    // Cleared so that later tests do not find a pointer to this test's object or a lobby that
    // counts as loaded.
    manager->eventLobby.clear();
    manager->isEventLobbyLoaded = false;
}

} // namespace

namespace {

// With this screen flag set, the ring is scaled to 1.025 and moved by 20, where the 16:9 case
// above leaves it at 1. Both changes build on the current values, so a second nudge would show as
// a move of 40.
TEST_F(ColumnTest, ARepeatedSetUpNudgesTheRingOnlyOnce) {
    lobby.weirdScale = true;
    Tags("Ring");
    column->SetColumnBackground("", false);
    column->SetColumnBackground("", false);
    EXPECT_FLOAT_EQ(column->ring->Object().Transform().localScale.x, 1.025f);
    EXPECT_FLOAT_EQ(column->ring->Object().Transform().anchoredPosition.x, 20);
}

} // namespace
