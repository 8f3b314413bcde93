// The main row built from navigation answers of the simulator: the column rules, the alignment,
// the refreshes and what a failed one keeps, and opening sub-lobbies.
#include "NavigatorFixture.h"
#include "events/app/CacheClearEvent.h"
#include "events/app/UserProfileUpdatedEvent.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "events/lobby/OpenGameListEvent.h"
#include "events/lobby/RemoveSaleNavButton.h"
#include "events/lobby/GameListUpdatedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "lobby/navigator/NavGridButton.h"
#include "lobby/navigator/SubLobbyLinks.h"
#include <set>

#include "framework/text/CaseInsensitive.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

using namespace NavigatorTests;
using Morrowgate::KestroCasino::GameListUpdatedEvent;
using Platform::UI::TextAnchor;
using Morrowgate::KestroCasino::ButtonSize;
using Morrowgate::KestroCasino::ButtonType;

namespace {

// The row grows by this much for each column: its width plus the gap to the next. The width checks
// below multiply it by the number of columns.
constexpr float kStep = LobbyRowTemplates::kColumnSize.x + LobbyRowTemplates::kColumnSpacing;

class LobbyNavigatorTest : public NavigatorFixture {};

// The expected row is written as Row() prints it: columns parted by " | ", each with its object
// name and then its buttons in order, as in "Column1: upper mixed | Column2: large".
struct RowCase {
    const char* name;
    json buttons;
    std::string row;
    bool centred;
};

TEST_F(LobbyNavigatorTest, ColumnRulesFollowTheNavigationReply) {
    // Up to three columns are centred; with four the row is left-aligned and scrolls. Columns are
    // counted and numbered after the dropping: in the third case the first one loses both its
    // buttons, so the column with "kept" becomes Column1. A column whose buttons merely lack a
    // template is kept, stays empty and still counts for the width.
    const RowCase cases[] = {
        {"three columns are centred",
         json::array({json::array({Button("slots", "lobby", "small", "L-slots")}),
                      json::array({Button("fav", "favoriteGames", "small")}),
                      json::array({Button("hot", "game", "medium", "L-hot")})}),
         "Column1: slots | Column2: fav | Column3: hot", true},
        {"four columns are left-aligned",
         json::array({json::array({Button("a", "lobby", "small", "L-slots")}),
                      json::array({Button("b", "lobby", "small", "L-hot")}),
                      json::array({Button("c", "favoriteGames", "small")}),
                      json::array({Button("d", "game", "small", "L-slots")})}),
         "Column1: a | Column2: b | Column3: c | Column4: d", false},
        {"a game button of an unknown or empty list is dropped with its column",
         json::array({json::array({Button("gone", "game", "small", "L-none"), Button("empty", "game", "small", "L-new")}),
                      json::array({Button("kept", "game", "small", "L-slots"), Button("gone2", "game", "small", "L-none")})}),
         "Column1: kept", true},
        {"sizes and types match in any letter case; large is shown as medium",
         json::array({json::array({Button("upper", "GAME", "Small", "L-slots"), Button("mixed", "Lobby", "SMALL", "L-hot")}),
                      json::array({Button("large", "game", "large", "L-hot")})}),
         "Column1: upper mixed | Column2: large", true},
        {"a kind without a template is not shown, its column stays",
         json::array({json::array({Button("event", "event", "small"), Button("fav", "favoriteGames", "small")}),
                      json::array({Button("odd", "event", "small")})}),
         "Column1: fav | Column2:", true},
    };
    // Game buttons whose pictures are missing leave the row, so the icons are given first;
    // otherwise the cases would lose buttons for another reason than the one they test.
    GiveIcons();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Build(Reply(c.buttons)));
        EXPECT_EQ(Row(), c.row);
        EXPECT_EQ(navigator->hlGroup->childAlignment, c.centred ? TextAnchor::MiddleCenter : TextAnchor::MiddleLeft);
        const float columns = static_cast<float>(navigator->columns.size());
        // A centred row has no padding, so three columns give three steps. A left-aligned row adds
        // the padding once: four columns give four steps plus HORIZONTALPADDING, and content and
        // viewport both take that width.
        if (c.centred) {
            EXPECT_EQ(navigator->hlGroup->padding.left, 0);
            EXPECT_EQ(navigator->viewport->Transform().sizeDelta.x, 0);
            EXPECT_FLOAT_EQ(navigator->vpWidth, columns * kStep);
        } else {
            EXPECT_EQ(navigator->hlGroup->padding.left, LobbyNavigator::HORIZONTALPADDING);
            EXPECT_FLOAT_EQ(navigator->vpWidth, columns * kStep + LobbyNavigator::HORIZONTALPADDING);
            EXPECT_FLOAT_EQ(navigator->content->Transform().Size().x, navigator->vpWidth);
            EXPECT_FLOAT_EQ(navigator->viewport->Transform().Size().x, navigator->vpWidth);
            // Position 0 is the left end, so a new row starts with its first column in view.
            EXPECT_EQ(navigator->Object().GetComponent<Platform::UI::ScrollRect>()->HorizontalNormalizedPosition(), 0);
        }
    }
}

TEST_F(LobbyNavigatorTest, ALargeButtonTakesTheMediumTemplateAndASmallOneTheSmall) {
    GiveIcons();
    // The sizes are given in mixed letter case on purpose. "LARGE" is built from the medium
    // template, 700 high, and "Small" from the small one, 340 high.
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("large", "game", "LARGE", "L-hot")}),
                                         json::array({Button("small", "game", "Small", "L-slots")})}))));
    auto* large = navigator->content->Find("Column1/large");
    auto* small = navigator->content->Find("Column2/small");
    ASSERT_TRUE(large && small);
    EXPECT_EQ(large->Transform().Size().y, 700);
    EXPECT_EQ(small->Transform().Size().y, 340);
    // The change from large to medium concerns only the choice of template. The stored button must
    // keep the server's value, as it is not rewritten on the way.
    EXPECT_EQ(navigator->columns[0].buttons[0].size, "LARGE") << "the kept button is the server's";
}

TEST_F(LobbyNavigatorTest, ARebuildWithFewerColumnsIsCentredAgainWithoutTheOldPaddingOrSaleColumn) {
    GiveIcons();
    // The sale column and three lobby columns make four, enough to bring in the padding and the
    // left alignment that the second build has to undo.
    json four = json::array();
    four.push_back(json::array({Button("sale", "sale", "medium")}));
    for (const char* name : {"b", "c", "d"}) four.push_back(json::array({Button(name, "lobby", "small", "L-slots")}));
    ASSERT_TRUE(Build(Reply(four)));
    // These two checks make sure that there is a sale column and a padding to get rid of; without
    // them the checks after the rebuild could pass for no reason.
    ASSERT_NE(navigator->saleCol.Get(), nullptr);
    ASSERT_EQ(navigator->hlGroup->padding.left, LobbyNavigator::HORIZONTALPADDING);

    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("x", "lobby", "small", "L-hot")})}))));
    EXPECT_EQ(Row(), "Column1: x");
    EXPECT_EQ(navigator->hlGroup->childAlignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(navigator->hlGroup->padding.left, 0) << "the left padding of the scrolled row is gone";
    EXPECT_EQ(navigator->saleCol.Get(), nullptr) << "the old sale column is forgotten";
    // The layout needs a frame to place the new column before its rectangle can be measured.
    Frames(1);
    const auto rowRect = navigator->Object().Transform().WorldRect();
    const auto colRect = navigator->columns[0].object->Transform().WorldRect();
    EXPECT_NEAR(colRect.x + colRect.width / 2, rowRect.x + rowRect.width / 2, 1) << "centred on the row";
}

TEST_F(LobbyNavigatorTest, AFailedRefreshKeepsTheRowItHad) {
    GiveIcons();
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("slots", "lobby", "small", "L-slots")})}))));
    // The object itself is remembered, not just its name. A row torn down and built again would
    // print the same text but would have another column object.
    auto* column = navigator->columns[0].object.Get();
    Answer(SimulatorAnswer::Json({{"msg", "rebuilding"}}, 500));
    // The count is taken before the trigger, and the wait asks for one more request as well as for
    // the end of the fetch. The second condition alone could be true before the fetch has begun.
    const int before = Count("/navigation/");
    Ostrel::Events::EventDispatcher::TriggerEvent(GameListUpdatedEvent());
    ASSERT_TRUE(RunUntil([&] { return Count("/navigation/") > before && !navigator->IsFetchWaiting(); }));
    Frames(2);
    EXPECT_EQ(Row(), "Column1: slots");
    EXPECT_EQ(navigator->columns[0].object.Get(), column);
    EXPECT_TRUE(logs.Contains("the row stays as it was"));

    // The hold is released: the next trigger fetches again.
    Answer(SimulatorAnswer::Json(Reply(json::array({json::array({Button("hot", "lobby", "small", "L-hot")})}))));
    Ostrel::Events::EventDispatcher::TriggerEvent(GameListUpdatedEvent());
    ASSERT_TRUE(RunUntil([&] { return Row() == "Column1: hot"; }));
}

TEST_F(LobbyNavigatorTest, TheSaleColumnIsTheOneWhoseFirstButtonIsTheSale) {
    GiveIcons();
    // The sale button stands second in its column here, so the column does not count as the sale
    // column, and the event to remove it must change nothing.
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("fav", "favoriteGames", "small"), Button("late", "sale", "small")}),
                                         json::array({Button("slots", "lobby", "small", "L-slots")})}))));
    EXPECT_EQ(navigator->saleCol.Get(), nullptr);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RemoveSaleNavButton());
    EXPECT_EQ(Row(), "Column1: fav late | Column2: slots") << "no sale column, nothing removed";

    // Now the sale button comes first, written in capitals, which must make no difference.
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("sale", "SALE", "medium")}),
                                         json::array({Button("slots", "lobby", "small", "L-slots")})}))));
    ASSERT_EQ(navigator->saleCol.Get(), navigator->columns[0].object.Get());
    const float width = navigator->vpWidth;
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RemoveSaleNavButton());
    // The columns left over keep their names, so the row begins with Column2. The width shrinks by
    // exactly one step.
    EXPECT_EQ(Row(), "Column2: slots");
    EXPECT_FLOAT_EQ(navigator->vpWidth, width - kStep);
}

TEST_F(LobbyNavigatorTest, AGameButtonWithoutPicturesLeavesAndTakesItsLastColumnAlong) {
    // Only g1 has pictures, which is enough for the button "slots" but not for the two of the hot
    // list.
    GiveIcons({"g1"});
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("slots", "game", "small", "L-slots"), Button("hot", "game", "small", "L-hot")}),
                                         json::array({Button("hot2", "game", "medium", "L-hot")}),
                                         json::array({Button("fav", "favoriteGames", "small")})}))));
    EXPECT_EQ(Row(), "Column1: slots | Column3: fav");
    ASSERT_EQ(navigator->columns[0].buttons.size(), 1u);
    EXPECT_EQ(navigator->columns[0].buttons[0].name, "slots");
    // The second column is gone from the screen, but its entry stays in the list with no buttons.
    // Code that walks the columns must therefore expect empty ones, and the indexes of the later
    // ones do not shift.
    EXPECT_TRUE(navigator->columns[1].buttons.empty());
}

TEST_F(LobbyNavigatorTest, TheFetchWaitsForIconsTutorialAssetsAndTheSession) {
    Answer(SimulatorAnswer::Json(Reply(json::array())));
    // The session is taken away first, so that the three conditions can be met one at a time:
    // icons, then tutorial assets, then a session. The fetch has to hold until the last one and
    // then go out once.
    app->SetAuthHash("");
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent(true));
    Frames(5);
    EXPECT_TRUE(navigator->IsFetchWaiting()) << "the tutorial assets are not in";
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::FTUEAssetsLoadedEvent(true));
    Frames(5);
    EXPECT_TRUE(navigator->IsFetchWaiting()) << "no session yet";
    EXPECT_EQ(Count("/navigation/"), 0);
    // The hash set here is the one expected in the address of the request, so the fetch reads it
    // when it goes out and not when the wait began.
    app->SetAuthHash(kHash);
    ASSERT_TRUE(RunUntil([&] { return Count("/navigation/") == 1 && !navigator->IsFetchWaiting(); }));
    EXPECT_EQ(admin->Requests().back().url, std::string("/navigation/?hash=") + kHash);
}

TEST_F(LobbyNavigatorTest, AReturningPlayerWaitsForTheRemainingIconsANewOneDoesNot) {
    Answer(SimulatorAnswer::Json(Reply(json::array())));
    // The presence of this key is what makes the player a returning one. For such a player the
    // icons of the main lobby alone are not enough to start the fetch.
    Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict["data.tutorial"] = "done";
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded(true));
    AssetsReady();
    Frames(10);
    EXPECT_EQ(Count("/navigation/"), 0);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent(true));
    ASSERT_TRUE(RunUntil([&] { return Count("/navigation/") == 1; }));

    // A new player (no tutorial key) fetches at once.
    ASSERT_TRUE(RunUntil([&] { return !navigator->IsFetchWaiting(); }));
    Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict.clear();
    // The value false marks the remaining icons as not loaded again. The second fetch then proves
    // that a player without the key does not wait for them.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent(false));
    Ostrel::Events::EventDispatcher::TriggerEvent(GameListUpdatedEvent());
    ASSERT_TRUE(RunUntil([&] { return Count("/navigation/") == 2; }));
}

struct WindowCase {
    const char* name;
    const char* start;
    const char* end;
    bool refreshes;
};

TEST_F(LobbyNavigatorTest, ALimitedTimeNavigationRefreshesAtItsEndOnlyWhileItsWindowIsOpen) {
    const auto now = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1} + std::chrono::hours{12};
    clock.SetUtcNow(now);
    // At 12:00 the first window has been open for an hour and ends in 30 seconds, so 45 frames of
    // one second cross its end. The second opens at 12:30 and is not open yet, and the third has
    // an end that cannot be read; neither may start a wait.
    const WindowCase cases[] = {
        {"open window", "2030-01-01T11:00:00Z", "2030-01-01T12:00:30Z", true},
        {"closed window", "2030-01-01T12:30:00Z", "2030-01-01T13:00:00Z", false},
        {"unreadable end", "2030-01-01T11:00:00Z", "next tuesday", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins at noon again, so its window is judged from the same time and not from
        // where the case before left off.
        clock.SetUtcNow(now);
        ASSERT_TRUE(Build(Reply(json::array(), {{"limitedTime", true}, {"startTime", c.start}, {"endTime", c.end}})));
        // Cleared after the build, so only an event posted during the 45 frames is counted.
        events.clear();
        Frames(45, 1.0);
        EXPECT_EQ(Posted("GAME_LIST_UPDATED"), c.refreshes ? 1 : 0);
        // The posted event starts a new fetch. It has to be over before the next case sets its own
        // answer.
        ASSERT_TRUE(RunUntil([&] { return !navigator->IsFetchWaiting(); }));
    }
}

// A sub-lobby template whose component hears what the navigator gives it.
class FakeSubLobby : public Platform::Component, public Morrowgate::KestroCasino::CasinoSubLobbyLink {
public:
    // Keeps the values it is handed so that the test can read them; a list without an id is kept
    // as an empty string.
    void SetRemainingIconsLoaded(bool loaded) override { remaining = loaded; }
    void Init(const Ostrel::GameHub::CoreGameInfo::GamesLists& list) override { listId = list.Id.value_or(""); }
    bool remaining = false;
    std::string listId;
};

TEST_F(LobbyNavigatorTest, OpeningASubLobbyChecksTheListFirstAndHidesTheRowUntilHome) {
    // The template has to be registered before a sub-lobby is opened, as the navigator creates the
    // object through it and then talks to its component.
    engine.RegisterTemplate(LobbyRowTemplates::kSubLobby, [](Platform::GameObject* parent) {
        auto* object = Platform::GameObject::Create("SubLobby", parent);
        object->AddComponent<FakeSubLobby>();
        return object;
    });
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("slots", "lobby", "small", "L-slots")})}))));

    // An id that is not in the lists must leave no trace: no event and no current lobby. Otherwise
    // the row would be hidden with nothing in its place.
    navigator->OpenSubLobby("L-unknown");
    EXPECT_EQ(Posted("SUBMENU_OPENED"), 0);
    EXPECT_FALSE(navigator->currentLobby);

    // Sent before the sub-lobby exists, so the navigator has to remember it and pass it on when
    // the object is created.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent(true));
    Frames(1);
    // The tap goes through the input system by object path, so it also checks that the button is
    // reachable and wired up. The path uses the button's name from the answer.
    ASSERT_TRUE(Platform::UI::Input::TapPath(engine, "LobbyRow/MainRow/Viewport/Content/Column1/slots"));
    EXPECT_EQ(Posted("OPEN_GAME_LIST"), 1);
    EXPECT_EQ(Posted("SUBMENU_OPENED"), 1);
    // The current lobby takes the button's name, while the sub-lobby itself is given the list with
    // the id L-slots.
    EXPECT_EQ(navigator->currentLobby, "slots");
    auto* sub = navigator->Object().Find("SubLobby");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetComponent<FakeSubLobby>()->listId, "L-slots");
    EXPECT_TRUE(sub->GetComponent<FakeSubLobby>()->remaining);
    EXPECT_FALSE(navigator->viewport->ActiveSelf());

    // Going home shows the same row again; nothing is fetched or rebuilt for it here.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
    EXPECT_TRUE(navigator->viewport->ActiveSelf());
}

TEST_F(LobbyNavigatorTest, TheSimulatorsFullReplyUsesEveryTemplateKindAndRule) {
    // Goes back to the simulator's own navigation answer, the one this test is about.
    admin->Reset();
    TestSupport::CallOutcome<LobbyNavigator::NavigationResponse> outcome;
    // Asks for the answer once directly, just to learn its game ids. Each of them is then given
    // icons, so no game button is dropped for want of a picture.
    service.Navigation->GetNavigation(kHash, outcome.Success(), outcome.Fail());
    std::vector<std::string> ids;
    for (const auto& game : *Await(outcome).games) ids.push_back(*game.Id);
    GiveIcons(ids);
    AssetsReady();
    ASSERT_TRUE(RunUntil([&] { return !navigator->columns.empty() && navigator->IsRowComplete(); }));

    // A set of type names is enough here: it shows that each kind of button was built at least
    // once, however many there are of each.
    std::set<std::string> kinds;
    for (auto* button : navigator->content->GetComponentsInChildren<Morrowgate::KestroCasino::NavGridButton>())
        kinds.insert(Platform::SimpleTypeName(typeid(*button)));
    EXPECT_EQ(kinds, (std::set<std::string>{"NavGridButtonSale", "NavGridButtonGame", "NavGridButtonLobby",
                                            "NavGridSpotlight", "NavGridButtonFavorites"}));
    EXPECT_EQ(navigator->columns.size(), 8u) << "the unknown list's column is dropped";
    EXPECT_EQ(navigator->saleCol.Get(), navigator->columns[0].object.Get());
    EXPECT_EQ(navigator->hlGroup->childAlignment, TextAnchor::MiddleLeft);
    EXPECT_TRUE(navigator->content->Find("Column1/sale") != nullptr);
    auto* featured = navigator->content->Find("Column2/featured_game");
    ASSERT_NE(featured, nullptr);
    EXPECT_EQ(featured->Transform().Size().y, 700) << "large is shown as medium";
    EXPECT_EQ(navigator->content->Find("Column6/event"), nullptr) << "an event button has no template";
    auto* sports = navigator->content->Find("Column7/sports");
    ASSERT_NE(sports, nullptr);
    EXPECT_TRUE(sports->Find("ComingSoon")->ActiveSelf());
}

} // namespace

namespace {

TEST_F(LobbyNavigatorTest, ALimitedTimeWaitEndsWithTheRowItBelongsToAndWithTheNavigator) {
    const auto now = std::chrono::sys_days{std::chrono::year{2030} / 1 / 1} + std::chrono::hours{12};
    clock.SetUtcNow(now);
    // The window ends 30 seconds after the clock's time, so the 45 frames used below would reach
    // its end if the wait were still alive.
    const json limited = Reply(json::array(), {{"limitedTime", true},
                                               {"startTime", "2030-01-01T11:00:00Z"},
                                               {"endTime", "2030-01-01T12:00:30Z"}});
    ASSERT_TRUE(Build(limited));
    // The second row has no time limit. Building it must end the wait of the first, or the old end
    // time would refresh a row it has nothing to do with.
    ASSERT_TRUE(Build(Reply(json::array())));
    events.clear();
    Frames(45, 1.0);
    EXPECT_EQ(Posted("GAME_LIST_UPDATED"), 0) << "the newer rules have no window";

    // Noon again, so the second window is open with 30 seconds left and the wait really begins
    // before the navigator is destroyed.
    clock.SetUtcNow(now);
    ASSERT_TRUE(Build(limited));
    navigator->Object().Destroy();
    // The component went with its object, so the fixture must not keep a pointer to it.
    navigator = nullptr;
    events.clear();
    Frames(45, 1.0);
    EXPECT_EQ(Posted("GAME_LIST_UPDATED"), 0);
}

} // namespace

namespace {

TEST_F(LobbyNavigatorTest, ABrokenAnswerKeepsTheRowAndReleasesTheHold) {
    GiveIcons();
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("slots", "lobby", "small", "L-slots")})}))));
    // The four cases fail at different stages: text that is no JSON, an answer that stops halfway,
    // valid JSON whose buttons are not a list, and no answer at all. Each must end the fetch and
    // leave the row alone, since a hold that stayed on would block the refreshes after it.
    struct Case {
        const char* name;
        SimulatorAnswer answer;
    } cases[] = {
        {"garbage", SimulatorAnswer::Text("{\"navigation\": [[[").Fault("garbage")},
        {"cut short", SimulatorAnswer::Json(Reply(json::array())).Fault("truncate")},
        {"buttons of the wrong shape", SimulatorAnswer::Json({{"navigation", {{"buttons", "nope"}}}})},
        {"a dropped connection", SimulatorAnswer::Json({}).Fault("drop")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.answer);
        Ostrel::Events::EventDispatcher::TriggerEvent(GameListUpdatedEvent());
        ASSERT_TRUE(RunUntil([&] { return Count("/navigation/") >= 1 && !navigator->IsFetchWaiting(); }));
        // Two more frames give a late rebuild the chance to show up before the row is compared.
        Frames(2);
        EXPECT_EQ(Row(), "Column1: slots");
    }
}

} // namespace

namespace {

TEST_F(LobbyNavigatorTest, AProfileUpdateFetchesAtOnceOnlyWithoutRulesOrAfterACacheClear) {
    Answer(SimulatorAnswer::Json(Reply(json::array({json::array({Button("slots", "lobby", "small", "L-slots")})}))));
    // No icons are in yet: the profile road does not wait for them.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::UserProfileUpdatedEvent());
    ASSERT_TRUE(RunUntil([&] { return navigator->navigation.has_value(); }));
    EXPECT_EQ(Count("/navigation/"), 1);

    // With the rules already there, a profile update has no reason to fetch; ten frames pass
    // without a second request.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::UserProfileUpdatedEvent());
    Frames(10);
    EXPECT_EQ(Count("/navigation/"), 1) << "the rules are there";

    // Clearing the cache drops the rules and sets a flag but does not fetch by itself. The profile
    // update after it does, and the new rules take the flag back.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearEvent("test"));
    EXPECT_TRUE(navigator->isCacheCleared);
    EXPECT_FALSE(navigator->navigation);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::UserProfileUpdatedEvent());
    ASSERT_TRUE(RunUntil([&] { return Count("/navigation/") == 2 && navigator->navigation.has_value(); }));
    EXPECT_FALSE(navigator->isCacheCleared);
}

} // namespace

namespace {

// Whether a publisher line names the field.
int Lines(const TestSupport::AnalyticsTap& tap, const std::string& field) {
    int n = 0;
    for (const auto& line : tap.Publisher())
        for (const auto& f : TestSupport::AnalyticsTap::Fields(line))
            if (f == field) {
                // The break leaves the line after its first match, so a line that names the field
                // twice still counts once. The result is a number of lines, not of fields.
                ++n;
                break;
            }
    return n;
}

TEST_F(LobbyNavigatorTest, TheWayBackReportsTheLastSubLobbyAndAClosedGameUnlessTheVaultIsOpen) {
    engine.RegisterTemplate(LobbyRowTemplates::kFavoritesSubLobby,
                            [](Platform::GameObject* parent) { return Platform::GameObject::Create("Favorites", parent); });
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("fav", "favoriteGames", "small")})}))));
    Frames(1);
    ASSERT_TRUE(Platform::UI::Input::TapPath(engine, "LobbyRow/MainRow/Viewport/Content/Column1/fav"));
    // Favorites are kept under the fixed name "favorite" and not under the button's own name
    // "fav". The reports below use that name too.
    EXPECT_EQ(navigator->currentLobby, "favorite");
    EXPECT_EQ(Lines(analytics, "favorites_button_pressed"), 1);
    EXPECT_EQ(Lines(analytics, "favorite"), 1) << "the sub-lobby's screen";

    // The way back reports the last sub-lobby's screen again, which makes two lines, and adds a
    // line for a closed game.
    Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(CasinoEventType::NAVIGATION_BACK));
    EXPECT_EQ(Lines(analytics, "favorite"), 2);
    EXPECT_EQ(Lines(analytics, "game_closed"), 1);
    // An open vault changes what the next way back means. The screen is reported a third time, but
    // the number of closed games stays at one.
    Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(CasinoEventType::VAULT_OPEN));
    Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(CasinoEventType::NAVIGATION_BACK));
    EXPECT_EQ(Lines(analytics, "favorite"), 3);
    EXPECT_EQ(Lines(analytics, "game_closed"), 1) << "back from the vault closes no game";
}

} // namespace

namespace {

TEST_F(LobbyNavigatorTest, SceneDataWithoutItsTemplatesLeavesTheRowEmptyInsteadOfFailing) {
    // Adds an entry for event buttons whose template name was not registered. This differs from a
    // kind without an entry: the lookup succeeds, and only creating the button fails. The button
    // is left out and the log names the template, while the one beside it is still built.
    navigator->navButtonsList.push_back({ButtonSize::small, ButtonType::event, CommonValues::LobbyType::notapplicable, "NoSuchButton"});
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("event", "event", "small"), Button("fav", "favoriteGames", "small")})}))));
    EXPECT_EQ(Row(), "Column1: fav");
    EXPECT_TRUE(logs.Contains("no button template NoSuchButton"));

    // Without a column template there is nothing to put buttons in. The build must still come to
    // its end with an empty row, so that a later answer can be handled.
    navigator->columnTemplate = "NoSuchColumn";
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("fav", "favoriteGames", "small")})}))));
    EXPECT_EQ(Row(), "");
    EXPECT_TRUE(logs.Contains("no column template"));
}

} // namespace
