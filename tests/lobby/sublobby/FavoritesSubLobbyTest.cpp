// The favourites sub-lobby against the simulator's favourites route: the newest-first strip,
// edit mode's removal and drag reorder, the save on leaving edit mode and what the server stores.
#include "SubLobbyFixture.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "lobby/chrome/NavButtonWidget.h"
#include "lobby/sublobby/FavoritesHelpDialog.h"
#include "lobby/sublobby/FavoritesSubLobby.h"
#include "lobby/sublobby/SpotlightDialog.h"
#include "platform/ui/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

using namespace SubLobbyTests;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::FavoritesHelpDialog;
using Morrowgate::KestroCasino::FavoritesHelpDialogData;
using Morrowgate::KestroCasino::FavoritesSubLobby;
namespace Input = Platform::UI::Input;

namespace {

// Games the simulator knows, so that its route stores them.
std::string Sim(int n) {
    // Eight fixed characters and 16 hex digits make 24, which fits the buffer with its ending
    // zero. Sim(1) ends in 1 and Sim(10) in a, so ids from 0 to 15 differ in their last character.
    char id[32];
    std::snprintf(id, sizeof id, "5f1c0a9e%016x", n);
    return id;
}

// Makes count tall machines with matching games. The favourites go in as given, oldest first, and
// may name fewer games than exist. With a limit of 24, none of the tests here fills the list.
json FavReply(int count, json favorites) {
    json machines = json::array(), games = json::array();
    for (int i = 0; i < count; ++i) {
        machines.push_back(Machine(Sim(i), {{"tallIcon", true}}));
        games.push_back({{"id", Sim(i)}, {"name", Sim(i)}, {"title", "Game " + std::to_string(i)}, {"provider", "fixture"}});
    }
    json lists = json::array({{{"_id", "L-sub"}, {"type", "slots"}, {"machines", machines}}});
    json rules = {{"_id", "rules-1"},
                  {"limitedTime", false},
                  {"buttons", json::array({json::array({Button("favorites", "favoriteGames", "small")})})}};
    return {{"navigation", rules},        {"gameLists", lists},         {"games", games},
            {"spotlightGames", json::array()}, {"maxSpotlightGames", 6}, {"unlockedGames", json::array()},
            {"favoriteGames", {{"maxFavGames", 24}, {"games", favorites}}}};
}

class FavoritesSubLobbyTest : public SubLobbyFixture {
protected:
    // Icons are given before the reply is built. A failed build or a sub-lobby that did not open
    // gives nullptr, so callers check the result before they use it.
    FavoritesSubLobby* OpenFavorites(int count, json favorites) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) ids.push_back(Sim(i));
        GiveIcons(ids);
        if (!Build(FavReply(count, std::move(favorites)))) return nullptr;
        navigator->OpenFavoritesSubLobby();
        Frames(1);
        auto* object = navigator->Object().Find("FavoritesSubLobby");
        return object ? object->GetComponent<FavoritesSubLobby>() : nullptr;
    }

    // Lists the strip from left to right by the last character of each 24-character id, so Sim(2),
    // Sim(1), Sim(0) read "2 1 0". Children being destroyed are skipped, as they may still hang
    // under the strip.
    static std::string Shown(const FavoritesSubLobby& lobby) {
        std::string out;
        for (auto* child : lobby.contentTransform->Children())
            if (!child->IsDestroying()) out += (out.empty() ? "" : " ") + IdOf(child).substr(23);
        return out;
    }

    // The index counts live children alone, so it matches the positions in Shown. One outside the
    // strip makes at() throw instead of returning a wrong button.
    GameButton* At(const FavoritesSubLobby& lobby, int index) {
        std::vector<Platform::GameObject*> live;
        for (auto* child : lobby.contentTransform->Children())
            if (!child->IsDestroying()) live.push_back(child);
        return live.at(index)->GetComponent<GameButton>();
    }

    // Holds the button for the drag and moves the pointer by dx, a few frames per step.
    void DragBy(GameButton& button, float dx) {
        // ASSERT in a helper leaves the helper, not the test. After a failed press the caller goes
        // on, and its next check of the strip fails.
        ASSERT_TRUE(Input::PointerDown(*button.button));
        Frames(20);
        // The way is split into ten moves, so -1400 becomes -140 a step, and the strip gets frames
        // to reorder in between.
        for (int i = 0; i < 10; ++i) {
            Input::PointerMove({dx / 10, 0});
            Frames(2);
        }
        Frames(5);
        Input::PointerUp();
        Frames(1);
    }

};

TEST_F(FavoritesSubLobbyTest, FourAreCentredFiveAreLeftAlignedWithPadding) {
    struct Case {
        int count;
        float padding;
        Platform::UI::TextAnchor alignment;
    } cases[] = {{4, 0, Platform::UI::TextAnchor::MiddleCenter}, {5, 110, Platform::UI::TextAnchor::MiddleLeft}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        json favorites = json::array();
        for (int i = 0; i < c.count; ++i) favorites.push_back(Sim(i));
        auto* lobby = OpenFavorites(c.count, favorites);
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(lobby->hlgroup->padding.left, c.padding);
        EXPECT_EQ(lobby->hlgroup->childAlignment, c.alignment);
        EXPECT_EQ(static_cast<int>(lobby->favoritesGameButtons.size()), c.count);
        // Closes this sub-lobby, so that the next count opens a fresh one with its own layout.
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
        Frames(1);
    }
}

TEST_F(FavoritesSubLobbyTest, ADragReordersAndLeavingEditModeSavesTheOrderTheServerStores) {
    auto* lobby = OpenFavorites(3, json::array({Sim(0), Sim(1), Sim(2)}));
    ASSERT_NE(lobby, nullptr);
    // Stored oldest first, shown newest first.
    EXPECT_EQ(Shown(*lobby), "2 1 0");

    // A short press in edit mode readies no drag and the scale comes back.
    lobby->OnEditButtonPressed();
    auto* oldest = At(*lobby, 2);
    ASSERT_TRUE(Input::PointerDown(*oldest->button));
    // Much shorter than the 20 frames DragBy waits, so the press ends before the button is ready
    // to be dragged.
    Frames(5);
    Input::PointerUp();
    EXPECT_FALSE(oldest->ButtonHeld());
    EXPECT_FLOAT_EQ(oldest->Object().Transform().localScale.x, 1);

    // The oldest dragged to the front: A C B in the picture's letters.
    DragBy(*oldest, -1400);
    EXPECT_EQ(Shown(*lobby), "0 2 1");
    EXPECT_FALSE(oldest->BeingDragged());
    EXPECT_EQ(Count("/favgames"), 0);

    admin->Reset();
    lobby->OnEditButtonPressed();
    // The second press of the edit button leaves edit mode and saves. The strip "0 2 1" is newest
    // first and the stored list oldest first, so it is saved reversed: 1, 2, 0.
    EXPECT_EQ(FavoriteIds(), (std::vector<std::string>{Sim(1), Sim(2), Sim(0)}));
    ASSERT_TRUE(RunUntil([&] { return LastFavoritesSent().has_value(); }));
    EXPECT_EQ((*LastFavoritesSent())["games"], json::array({Sim(1), Sim(2), Sim(0)}));

    // The simulator's own navigation answers with the order it stored.
    admin->Reset();
    // With the local list emptied, the ids that appear after UpdateNav can only be the server's.
    catalogue->SetLocalFavorites({});
    catalogue->StartRoutine(catalogue->UpdateNav());
    ASSERT_TRUE(RunUntil([&] { return !FavoriteIds().empty(); }));
    EXPECT_EQ(FavoriteIds(), (std::vector<std::string>{Sim(1), Sim(2), Sim(0)}));
}

TEST_F(FavoritesSubLobbyTest, ARemovalInEditModeKeepsTheOrderAndHomeSavesIt) {
    auto* lobby = OpenFavorites(4, json::array({Sim(0), Sim(1), Sim(2), Sim(3)}));
    ASSERT_NE(lobby, nullptr);
    lobby->OnEditButtonPressed();
    // Four favourites start as "3 2 1 0", so index 3 is game 0, which the drag takes to the front.
    DragBy(*At(*lobby, 3), -1600);
    ASSERT_EQ(Shown(*lobby), "0 3 2 1");
    admin->Reset();

    // The close button of game 2 removes it at once; the order made so far stays.
    auto* removed = At(*lobby, 2);
    auto* close = removed->closeButtonLocal.Get();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(Input::Tap(*close));
    Frames(1);
    EXPECT_EQ(Shown(*lobby), "0 3 1");
    // A close button on another game shows that edit mode is still on after the removal.
    EXPECT_NE(At(*lobby, 0)->closeButtonLocal.Get(), nullptr);
    EXPECT_EQ(Count("/favgames"), 0);

    // Home while editing still sends the edit.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
    Frames(1);
    ASSERT_TRUE(RunUntil([&] { return LastFavoritesSent().has_value(); }));
    EXPECT_EQ((*LastFavoritesSent())["games"], json::array({Sim(1), Sim(3), Sim(0)}));
}

// At a width of 1080 the left zone ends at 360, a third of the screen, and the right one begins at
// 810, three quarters of it. Both borders belong to their zones, so 361 and 809 are the nearest
// whole positions that must not scroll.
TEST_F(FavoritesSubLobbyTest, AutoScrollZonesOnAThousandEightyPixelScreen) {
    auto* lobby = OpenFavorites(8, json::array({Sim(0), Sim(1), Sim(2), Sim(3), Sim(4), Sim(5), Sim(6), Sim(7)}));
    ASSERT_NE(lobby, nullptr);
    engine.Screen().width = 1080;
    struct Case {
        float x;
        int direction;
    } cases[] = {{100, -1}, {360, -1}, {361, 0}, {809, 0}, {810, 1}, {1000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Starting in the middle leaves room to move both ways; at an end, a scroll could be
        // clamped to nothing.
        lobby->scrollRect->SetHorizontalNormalizedPosition(0.5f);
        Platform::UI::PointerEventData data;
        data.position = {c.x, 500};
        lobby->TriggerScroll(data, 0.01f);
        const float moved = lobby->scrollRect->HorizontalNormalizedPosition() - 0.5f;
        if (c.direction == 0) EXPECT_FLOAT_EQ(moved, 0);
        else EXPECT_GT(moved * static_cast<float>(c.direction), 0);
    }
    // A strip without width does not scroll.
    lobby->scrollRect->content.Get()->Transform().sizeDelta.x = 0;
    // Anchors that meet in one point keep the parent's width out of the strip's, so the sizeDelta
    // of 0 counts.
    lobby->contentTransform->Transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    Platform::UI::PointerEventData data;
    // This position lies in the left zone, so the missing width alone must stop the scroll.
    data.position = {10, 500};
    const float before = lobby->scrollRect->HorizontalNormalizedPosition();
    lobby->TriggerScroll(data, 0.01f);
    EXPECT_FLOAT_EQ(lobby->scrollRect->HorizontalNormalizedPosition(), before);
}

// The pointer is still down when Home closes the sub-lobby, so no release comes in time to clear
// the copy. The later PointerUp reaches a button that is gone and must do no harm.
TEST_F(FavoritesSubLobbyTest, TheDragCopyGoesWithTheSubLobbyWhenItClosesMidDrag) {
    auto* lobby = OpenFavorites(2, json::array({Sim(0), Sim(1)}));
    ASSERT_NE(lobby, nullptr);
    lobby->OnEditButtonPressed();
    auto* dragged = At(*lobby, 0);
    ASSERT_TRUE(Input::PointerDown(*dragged->button));
    Frames(20);
    Input::PointerMove({-200, 0});
    Frames(1);
    ASSERT_TRUE(dragged->BeingDragged());
    ASSERT_NE(engine.FindByName("DragIcon"), nullptr);

    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
    Frames(2);
    EXPECT_EQ(engine.FindByName("DragIcon"), nullptr);
    Input::PointerUp();
    Frames(1);
    // Home while editing saved the strip as it stood.
    ASSERT_TRUE(RunUntil([&] { return LastFavoritesSent().has_value(); }));
}

// Adds a corner button and a record of three events to the favourites fixture, so that tests can
// tell a return to the main row from a closed game page.
class FavoritesHelpTest : public FavoritesSubLobbyTest {
protected:
    void SetUp() override {
        FavoritesSubLobbyTest::SetUp();
        // A fatal failure in the base SetUp returns here as normal, and the navigator used below
        // might not exist.
        if (HasFatalFailure()) return;
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
        // The corner button watches the main row's viewport, as in the lobby.
        auto* object = Platform::GameObject::Create("NavButton");
        corner = object->AddComponent<NavButtonWidget>();
        corner->button = object->AddComponent<Platform::UI::Button>();
        corner->viewport = navigator->Object().Find("Viewport");
        Frames(1);
    }
    void TearDown() override {
        // The callback points into this fixture, so it has to be taken off before the fixture is
        // destroyed. Google Test calls TearDown even after a failed SetUp, when these keys were
        // not added.
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
        FavoritesSubLobbyTest::TearDown();
    }

    // Returns nullptr both when no help is open and when the dialog is of another type.
    FavoritesHelpDialog* Help() const {
        return dynamic_cast<FavoritesHelpDialog*>(popups->GetActiveDialog(DialogName::FAVORITES_HELP));
    }
    int Heard(const std::string& key) const { return static_cast<int>(std::count(heard.begin(), heard.end(), key)); }

    NavButtonWidget* corner = nullptr;
    std::vector<std::string> heard;

private:
    static constexpr const char* kKeys[] = {"NAVIGATION_HOME", "WEBVIEW_CLOSED", "RESET_NAV_HOME_BUTTON_STACK"};
    void Record(const Ostrel::Events::IEvent& event) { heard.push_back(event.GetEventType()); }
    Ostrel::Events::Callback recorder_{this, &FavoritesHelpTest::Record};
};

// Opening the strip with no favourites shows the help without a tap. Its close must send one Home
// event, which takes the sub-lobby away and turns the corner button back to the logo.
TEST_F(FavoritesHelpTest, AnEmptyStripOpensTheHelpWhoseCloseReturnsToTheMainRowWithoutAPageClosing) {
    auto* lobby = OpenFavorites(0, json::array());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(corner->GetCurrentStateString(), "home");
    auto* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->middleText->GetText(), "Add your game with a PRESS and HOLD of the game icon or a tap of the heart.");
    Frames(30);
    ASSERT_TRUE(Input::Tap(help->closeButton->Object()));
    Frames(30);
    EXPECT_EQ(Help(), nullptr);
    EXPECT_EQ(navigator->Object().Find("FavoritesSubLobby"), nullptr);
    EXPECT_EQ(Heard("NAVIGATION_HOME"), 1);
    EXPECT_EQ(Heard("WEBVIEW_CLOSED"), 0) << "no game page closed";
    EXPECT_EQ(corner->GetCurrentStateString(), "logo");
}

TEST_F(FavoritesHelpTest, TheHelpButtonOpensTheSameDialogWithoutDataAndItsCloseLeavesTheSubLobbyOpen) {
    auto* lobby = OpenFavorites(2, json::array({Sim(0), Sim(1)}));
    ASSERT_NE(lobby, nullptr);
    // Two favourites are enough to keep the automatic help away, so the dialog below comes from
    // the button.
    EXPECT_EQ(Help(), nullptr);
    ASSERT_TRUE(Input::Tap(*lobby->Object().Find("HelpButton")));
    auto* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->middleText->GetText(), FavoritesHelpDialog::MIDDLE_TEXT);
    Frames(30);
    ASSERT_TRUE(Input::Tap(help->closeButton->Object()));
    Frames(30);
    EXPECT_EQ(Help(), nullptr);
    EXPECT_NE(navigator->Object().Find("FavoritesSubLobby"), nullptr);
    EXPECT_EQ(Heard("NAVIGATION_HOME"), 0);
    EXPECT_EQ(corner->GetCurrentStateString(), "home");
}

TEST_F(FavoritesHelpTest, WhileTheSpotlightIsOpenTheAutomaticHelpWaitsForIt) {
    auto* spotlight = Morrowgate::KestroCasino::OpenSpotlightDialog();
    ASSERT_NE(spotlight, nullptr);
    auto* lobby = OpenFavorites(0, json::array());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(Help(), nullptr);
    EXPECT_EQ(popups->QueuedCount(), 1u);
    // Its close lets the queue play.
    popups->GetActiveDialog(DialogName::SPOTLIGHT)->Close(true);
    ASSERT_TRUE(FramesUntil([&] { return Help() != nullptr; }, 120));
    // The flag tells this dialog from the one the help button opens: the queue kept the data of
    // the automatic help.
    auto* data = dynamic_cast<FavoritesHelpDialogData*>(Help()->dialogData.get());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isFavoritesEmpty);
}

// Here the button alone is destroyed while the sub-lobby stays open, so the copy's removal cannot
// depend on the sub-lobby closing.
TEST_F(FavoritesSubLobbyTest, TheDragCopyGoesWithItsButtonWhateverDestroysIt) {
    auto* lobby = OpenFavorites(2, json::array({Sim(0), Sim(1)}));
    ASSERT_NE(lobby, nullptr);
    lobby->OnEditButtonPressed();
    auto* dragged = At(*lobby, 0);
    ASSERT_TRUE(Input::PointerDown(*dragged->button));
    Frames(20);
    Input::PointerMove({-200, 0});
    Frames(1);
    ASSERT_NE(engine.FindByName("DragIcon"), nullptr);

    dragged->Object().Destroy();
    Frames(1);
    EXPECT_EQ(engine.FindByName("DragIcon"), nullptr);
    Input::PointerUp();
    Frames(1);
}

} // namespace
