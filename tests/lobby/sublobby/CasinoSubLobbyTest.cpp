// A sub-lobby opened from the row: the strip's columns, locks, taps and holds of its buttons,
// and the favourites they send to the simulator.
#include "SubLobbyFixture.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using namespace SubLobbyTests;
namespace Input = Platform::UI::Input;

namespace {

// Each test gives icons to the catalogue, builds the lobby from a made-up server reply and opens
// the sub-lobby, in that order. It then reads the strip as text or works its buttons through
// simulated pointer input. A tap or short press ends in a LOAD_GAME_REQUEST event, while a hold or
// a tap on the heart changes the favourites, which are sent to the server some frames later. Sends
// are therefore awaited with RunUntil, while events and local favourites are read at once.
class CasinoSubLobbyTest : public SubLobbyFixture {};

// In entries a T stands for a tall icon, an s for a square one, and xa and XB for games without
// descriptor. The strip shows ids in lower case, with brackets around a column of squares: T1, s2,
// s3, s4, T5 gives "t1 [s2 s3] [s4] t5", where t5 closes the half-filled column.
struct StripCase {
    const char* name;
    std::vector<std::string> entries;
    std::vector<std::string> withoutIcons;
    std::string strip;
};

TEST_F(CasinoSubLobbyTest, TheStripStacksSquareIconsTwoToAColumnAndGivesTallOnesTheirOwn) {
    const StripCase cases[] = {
        {"mixed", {"T1", "s2", "s3", "s4", "T5"}, {}, "t1 [s2 s3] [s4] t5"},
        {"squares only", {"s1", "s2", "s3", "s4", "s5"}, {}, "[s1 s2] [s3 s4] [s5]"},
        {"tall closes the open column", {"s1", "T2", "s3"}, {}, "[s1] t2 [s3]"},
        {"an icon still missing is skipped", {"s1", "s2", "s3"}, {"s2"}, "[s1 s3]"},
        {"a game without descriptor is skipped", {"T1", "xa", "s2", "XB"}, {}, "t1 [s2]"},
        {"empty", {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue outlives a case, so icons left from the last one would hide a missing icon
        // in this one.
        catalogue->newMachineIcons.clear();
        GiveIconsFor(c.entries);
        for (const auto& id : c.withoutIcons) catalogue->newMachineIcons.erase(id);
        ASSERT_TRUE(Build(ListReply(c.entries, false)));
        auto* lobby = Open();
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(Strip(*lobby), c.strip);
        // The width is the columns' own, each column counted once.
        float width = 0;
        for (auto* child : lobby->content->Children())
            if (!child->IsDestroying()) width += child->Transform().sizeDelta.x;
        EXPECT_FLOAT_EQ(lobby->vpWidth, width);
        // Home closes the sub-lobby and the frame lets it go, so that the next case opens a new
        // one instead of finding the old strip.
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
        Frames(1);
        EXPECT_EQ(navigator->Object().Find("CasinoSubLobby"), nullptr);
    }
}

// The three entries cover the three outcomes: T1 is open because it is tall, though the server's
// unlocked list does not name it; s2 is square and not listed, so it is locked; s3 is square but
// listed.
TEST_F(CasinoSubLobbyTest, WithoutContentGatingOnlySquareIconsAreLockedUntilTheServerUnlocksThem) {
    const std::vector<std::string> entries = {"T1", "s2", "s3"};
    GiveIconsFor(entries);
    ASSERT_TRUE(Build(ListReply(entries, false, json::array({{{"gameId", "s3"}}}))));
    auto* lobby = Open();
    ASSERT_NE(lobby, nullptr);

    auto* locked = ButtonOf(*lobby, "s2");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->unlockLevelText->GetText(), "Unlock at Level 5");
    EXPECT_FALSE(locked->HeartInteractable());
    Input::Tap(*locked->button);
    EXPECT_EQ(Posted("LOAD_GAME_REQUEST"), 0);

    for (const char* id : {"t1", "s3"}) {
        SCOPED_TRACE(id);
        auto* open = ButtonOf(*lobby, id);
        ASSERT_NE(open, nullptr);
        EXPECT_FALSE(open->unlockLevelText->Object().Parent()->ActiveSelf());
        EXPECT_TRUE(open->HeartInteractable());
        // Launches add up over the loop, so the count is compared with its value just before this
        // tap.
        const int before = Posted("LOAD_GAME_REQUEST");
        EXPECT_TRUE(Input::Tap(*open->button));
        EXPECT_EQ(Posted("LOAD_GAME_REQUEST"), before + 1);
    }
}

// The hold lies between the two lengths used here: 30 frames still launch the game, 50 toggle the
// favourite. Both are counted in frames, so a change of the hold time or the frame length can move
// a press to the other side.
TEST_F(CasinoSubLobbyTest, AHoldTogglesTheFavouriteWithoutLaunchingAndAScrollDragIsNoHold) {
    const std::vector<std::string> entries = {"T1", "T2"};
    GiveIconsFor(entries);
    ASSERT_TRUE(Build(ListReply(entries, true, json::array({{{"gameId", "t1"}}, {{"gameId", "t2"}}}))));
    auto* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    auto* first = ButtonOf(*lobby, "t1");
    ASSERT_NE(first, nullptr);
    admin->Reset();

    // A press shorter than the hold launches.
    ASSERT_TRUE(Input::PointerDown(*first->button));
    Frames(30);
    Input::PointerUp();
    EXPECT_EQ(Posted("LOAD_GAME_REQUEST"), 1);
    EXPECT_TRUE(FavoriteIds().empty());

    // A full hold adds; its release launches nothing; the server gets the whole list.
    ASSERT_TRUE(Input::PointerDown(*first->button));
    Frames(50);
    Input::PointerUp();
    EXPECT_EQ(Posted("LOAD_GAME_REQUEST"), 1);
    EXPECT_EQ(FavoriteIds(), std::vector<std::string>{"t1"});
    EXPECT_TRUE(first->IsFavorited());
    ASSERT_TRUE(RunUntil([&] { return LastFavoritesSent().has_value(); }));
    EXPECT_EQ((*LastFavoritesSent())["games"], json::array({"t1"}));
    EXPECT_EQ((*LastFavoritesSent())["hash"], kHash);

    // A press that becomes a scroll drag does not toggle however long it lasts.
    ASSERT_TRUE(Input::PointerDown(*first->button));
    // The drag then lasts 60 frames, longer than the 50 that toggled above, so the movement alone
    // must have cancelled the hold.
    Input::PointerMove({60, 0});
    Frames(60);
    Input::PointerUp();
    EXPECT_EQ(FavoriteIds(), std::vector<std::string>{"t1"});

    // A second hold removes.
    ASSERT_TRUE(Input::PointerDown(*first->button));
    Frames(50);
    Input::PointerUp();
    EXPECT_TRUE(FavoriteIds().empty());
    EXPECT_FALSE(first->IsFavorited());
}

// Three favourites fill the list here, so the fourth heart stays off. The send is expected all the
// same, with the three ids in their old order.
TEST_F(CasinoSubLobbyTest, FullFavouritesOpenTheMaxDialogAndStillSendTheUnchangedList) {
    const std::vector<std::string> entries = {"T1", "T2", "T3", "T4"};
    GiveIconsFor(entries);
    json unlocked = json::array();
    for (const char* id : {"t1", "t2", "t3", "t4"}) unlocked.push_back({{"gameId", id}});
    ASSERT_TRUE(Build(ListReply(entries, false, unlocked, json::array({"t1", "t2", "t3"}))));
    auto* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    auto* fourth = ButtonOf(*lobby, "t4");
    ASSERT_NE(fourth, nullptr);
    admin->Reset();
    ASSERT_TRUE(Input::Tap(fourth->heartButton->Object()));
    EXPECT_FALSE(fourth->IsFavorited());
    EXPECT_EQ(FavoriteIds(), (std::vector<std::string>{"t1", "t2", "t3"}));
    ASSERT_TRUE(RunUntil([&] { return LastFavoritesSent().has_value(); }));
    EXPECT_EQ((*LastFavoritesSent())["games"], json::array({"t1", "t2", "t3"}));
    EXPECT_NE(popups->GetActiveDialog(Morrowgate::KestroCasino::DialogName::MAX_FAVORITES), nullptr);
}

// If the two square columns shared a name, s1 and s3 would have the same path and the search could
// return the wrong button. Comparing the object's address catches that, where comparing the path
// would not.
TEST_F(CasinoSubLobbyTest, EveryButtonHasAPathOfItsOwnSoAHoldByPathReachesIt) {
    const std::vector<std::string> entries = {"s1", "s2", "s3", "s4", "T5"};
    GiveIconsFor(entries);
    json unlocked = json::array();
    for (const char* id : {"s1", "s2", "s3", "s4", "t5"}) unlocked.push_back({{"gameId", id}});
    ASSERT_TRUE(Build(ListReply(entries, false, unlocked)));
    auto* lobby = Open();
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(Strip(*lobby), "[s1 s2] [s3 s4] t5");
    for (const char* id : {"s1", "s2", "s3", "s4", "t5"}) {
        SCOPED_TRACE(id);
        auto* button = ButtonOf(*lobby, id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(engine.FindByPath(button->Object().Path()), &button->Object());
    }
    // The last square of the second column, the one a shared name would hide.
    auto* target = engine.FindByPath(ButtonOf(*lobby, "s4")->Object().Path());
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(Input::PointerDown(*target));
    Frames(50);
    Input::PointerUp();
    EXPECT_EQ(FavoriteIds(), std::vector<std::string>{"s4"});
}

} // namespace
