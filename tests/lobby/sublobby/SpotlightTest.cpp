// The spotlight against the simulator: the dialog opened from the main row's spotlight button,
// its strip of tall buttons, launches from it, the lobby's spotlight widget with its "new" state
// and what is stored of it, and the "new" marks across a change of time zone.
#include <chrono>
#include <optional>

#include "SubLobbyFixture.h"
#include "events/lobby/SpotlightGamesUnlockEvent.h"
#include "events/lobby/SpotlightGamesUpdatedEvent.h"
#include "framework/text/InvariantFormat.h"
#include "games/LoadGameRequestEvent.h"
#include "lobby/navigator/NavGridButtonKinds.h"
#include "lobby/sublobby/SpotlightDialog.h"
#include "lobby/sublobby/SpotlightGamesView.h"
#include "lobby/sublobby/SpotlightOpener.h"
#include "lobby/sublobby/SpotlightWidget.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/SkeletonAnimation.h"

using namespace SubLobbyTests;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::NavGridSpotlight;
using Morrowgate::KestroCasino::SpotlightDialog;
using Morrowgate::KestroCasino::SpotlightDialogData;
using Morrowgate::KestroCasino::SpotlightGamesView;
using Morrowgate::KestroCasino::SpotlightLink;
using Morrowgate::KestroCasino::SpotlightOpener;
using Morrowgate::KestroCasino::SpotlightWidget;
using Ostrel::Events::EventDispatcher;
namespace Input = Platform::UI::Input;

namespace {

std::string Id(int i) { return "sp" + std::to_string(i); }

// `count` tall games, all in the spotlight; game 0 unlocks at level 7, the others at 5. The
// server has unlocked every game but the last.
json SpotlightReply(int count) {
    // The games sit in one list and are also named in the spotlight. The unlocked list stops one
    // short: with a count of 3, sp0 and sp1 are unlocked and sp2 stays locked, while a count of 1
    // unlocks nothing.
    json machines = json::array(), games = json::array(), spotlight = json::array(), unlocked = json::array();
    for (int i = 0; i < count; ++i) {
        machines.push_back(Machine(Id(i), {{"tallIcon", true}}));
        // Only game 0 differs in unlock level, so a player at level 7 can match sp0 and no other
        // game. The socket unlock test depends on that.
        games.push_back({{"id", Id(i)}, {"name", Id(i)}, {"title", "Spot " + std::to_string(i)}, {"provider", "fixture"},
                         {"unlockLevel", i == 0 ? 7 : 5}});
        spotlight.push_back({{"gameId", Id(i)}, {"unlockDate", "2020-01-01T00:00:00Z"}, {"reason", "level"}});
        if (i + 1 < count) unlocked.push_back({{"gameId", Id(i)}});
    }
    json lists = json::array({{{"_id", "L-sub"}, {"type", "slots"}, {"machines", machines}}});
    json rules = {{"_id", "rules-1"},
                  {"limitedTime", false},
                  {"buttons", json::array({json::array({Button("spot", "spotlightGames", "small")})})}};
    return {{"navigation", rules},          {"gameLists", lists},       {"games", games},
            {"spotlightGames", spotlight},  {"maxSpotlightGames", 24},  {"unlockedGames", unlocked},
            {"favoriteGames", {{"maxFavGames", 24}, {"games", json::array()}}}};
}

// Makes the record that tests hand straight to the catalogue. It has the fields of a spotlight
// entry in the reply, but with a chosen unlock date, which the "new" marks depend on.
Ostrel::GameHub::GameService::NavigationAPI::GameUnlockInfo Unlock(const std::string& id, const std::string& date) {
    Ostrel::GameHub::GameService::NavigationAPI::GameUnlockInfo record;
    record.gameId = id;
    record.unlockDate = date;
    record.reason = "level";
    return record;
}

std::chrono::system_clock::time_point Utc(const char* text) {
    // The parse result is dereferenced unchecked, so the text must be a well-formed round-trip
    // time such as "2026-12-20T11:00:00Z".
    return *Ostrel::Text::InvariantFormat::ParseRoundTrip(text);
}

// Adds to the sub-lobby fixture a recorder that listens throughout each test, so tests can check
// in which order a launch, the dialog's close and the queued popups were announced.
class SpotlightTest : public SubLobbyFixture {
protected:
    void SetUp() override {
        SubLobbyFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        for (auto key : kOrder) EventDispatcher::AddListener(key, orderRecorder_);
    }

    void TearDown() override {
        // The recorder is a member of this fixture, so it must leave the dispatcher before the
        // fixture is destroyed. GoogleTest runs TearDown even after a fatal failure in SetUp, in
        // which case these keys were never added.
        for (auto key : kOrder) EventDispatcher::RemoveListener(key, orderRecorder_);
        SubLobbyFixture::TearDown();
    }

    bool BuildSpotlight(int count) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) ids.push_back(Id(i));
        GiveIcons(ids);
        return Build(SpotlightReply(count));
    }

    // Taps the main row's spotlight button.
    SpotlightDialog* OpenFromRow() {
        // Null stands for a missing button, a tap that was not taken, or no spotlight dialog one
        // frame later. Callers therefore assert on the pointer before using it.
        auto* button = engine.FindFirst<NavGridSpotlight>();
        if (!button || !Input::Tap(button->Object())) return nullptr;
        Frames(1);
        return Dialog();
    }

    // Looks the dialog up afresh on each call, so a null result is how the tests see that it has
    // closed.
    SpotlightDialog* Dialog() const { return dynamic_cast<SpotlightDialog*>(popups->GetActiveDialog(DialogName::SPOTLIGHT)); }

    static std::vector<GameButton*> Buttons(const SpotlightDialog& dialog) {
        std::vector<GameButton*> out;
        // The view holds weak references, and a rebuild can leave entries whose object is gone or
        // on its way out. Skipping both kinds makes the result the buttons that are still live.
        for (const auto& weak : dialog.spotlightLobby->gameButtons)
            if (auto* object = weak.Get(); object && !object->IsDestroying()) out.push_back(object->GetComponent<GameButton>());
        return out;
    }

    Platform::LocalSettings& Settings() { return *Platform::LocalSettings::Current(); }

    // Matches by substring and counts a published line once, however often the text occurs in it.
    int UIActions(const std::string& element) const {
        int n = 0;
        for (const auto& line : analytics.Publisher())
            if (line.find(element) != std::string::npos) ++n;
        return n;
    }

    void SetLevel(int level) {
        App::UserInfoRecord user;
        user.ID = "player-1";
        user.XpLevel = level;
        app->SetUserInfo(user);
    }

    // Event names as they were dispatched, from SetUp on. A test clears it just before the step it
    // checks, or the events of opening the dialog would be in it too.
    std::vector<std::string> order;

private:
    // SetUp and TearDown both walk this list, so a name added here is listened to and removed
    // again without further changes.
    static constexpr const char* kOrder[] = {"LOAD_GAME_REQUEST", "POPUP_CLOSE_COMPLETE", "PLAY_QUEUED_POPUPS"};
    void RecordOrder(const Ostrel::Events::IEvent& event) { order.push_back(event.GetEventType()); }
    // One callback object serves the three keys, and the same object is passed for adding and for
    // removing.
    Ostrel::Events::Callback orderRecorder_{this, &SpotlightTest::RecordOrder};
};

TEST_F(SpotlightTest, FiveGamesAreCentredSixAreLeftAlignedAndTheContentKeepsToTheRightEdge) {
    // Five games is the last count that is centred without padding; the sixth switches to left
    // alignment with 110 of padding.
    struct Case {
        int count;
        Platform::UI::TextAnchor alignment;
        float padding;
    } cases[] = {{5, Platform::UI::TextAnchor::MiddleCenter, 0}, {6, Platform::UI::TextAnchor::MiddleLeft, 110}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(BuildSpotlight(c.count));
        auto* dialog = OpenFromRow();
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->spotlightLobby;
        EXPECT_EQ(view->hlgroup->childAlignment, c.alignment);
        EXPECT_EQ(view->hlgroup->padding.left, c.padding);
        ASSERT_EQ(Buttons(*dialog).size(), static_cast<size_t>(c.count));
        // A button takes 320 plus one spacing, the last one included, so six games give 110 + 6 ×
        // (320 + spacing) and not five spacings.
        const float expected = c.padding + static_cast<float>(c.count) * (320 + view->hlgroup->spacing);
        EXPECT_FLOAT_EQ(view->vpWidth, expected);
        EXPECT_FLOAT_EQ(view->viewport->Transform().sizeDelta.x, expected);
        // With both horizontal anchors at 1 the content hangs on the right edge and does not
        // stretch with its parent, so its width is exactly the one that was set.
        const auto& rect = view->content->Transform();
        EXPECT_EQ(rect.anchorMin.x, 1);
        EXPECT_EQ(rect.anchorMax.x, 1);
        EXPECT_FLOAT_EQ(rect.Size().x, expected);
        // Compares right edges, x plus width, since equal widths alone would not show where the
        // content sits.
        EXPECT_FLOAT_EQ(rect.WorldRect().x + rect.WorldRect().width, view->viewport->Transform().WorldRect().x +
                                                                         view->viewport->Transform().WorldRect().width);
        // The dialog has to be gone before the next round rebuilds the spotlight and opens it from
        // the row again.
        dialog->Close(true);
        Frames(1);
    }
}

TEST_F(SpotlightTest, ARebuildWhileOpenKeepsAtLeastHalfTheWidthItHad) {
    ASSERT_TRUE(BuildSpotlight(6));
    auto* dialog = OpenFromRow();
    ASSERT_NE(dialog, nullptr);
    // Six games make this 110 + 6 × (320 + spacing). Half of it is 55 + 3 × (320 + spacing), more
    // than the 320 + spacing that a single game needs, so after the rebuild the lower limit
    // decides the width.
    const float before = dialog->spotlightLobby->content->Transform().Size().x;
    catalogue->SetSpotlightMachines(std::vector{Unlock(Id(1), "2020-01-01T00:00:00Z")});
    // Gives the replaced buttons a frame to go before the strip is counted.
    Frames(1);
    ASSERT_EQ(Buttons(*dialog).size(), 1u);
    EXPECT_EQ(Buttons(*dialog)[0]->savedMachineInfo->GameId, Id(1));
    EXPECT_FLOAT_EQ(dialog->spotlightLobby->content->Transform().Size().x, before / 2);
}

TEST_F(SpotlightTest, EveryButtonPlaysButOnlyUnlockedGamesCanBeFavourited) {
    ASSERT_TRUE(BuildSpotlight(3));
    auto* dialog = OpenFromRow();
    ASSERT_NE(dialog, nullptr);
    auto buttons = Buttons(*dialog);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons[0]->HeartInteractable());
    // sp2 is the last of the three and so missing from the reply's unlocked games. That disables
    // its heart but not its launch: the tap further down still posts a load request.
    auto* locked = buttons[2];
    EXPECT_FALSE(locked->HeartInteractable()) << "the server has not unlocked it";
    EXPECT_EQ(locked->currentLobby, "spotlight");
    EXPECT_TRUE(Input::Tap(*locked->button));
    EXPECT_EQ(Posted("LOAD_GAME_REQUEST"), 1);
}

TEST_F(SpotlightTest, ALaunchFromTheStripClosesTheDialogAtOnceThenLetsQueuedPopupsPlay) {
    ASSERT_TRUE(BuildSpotlight(2));
    auto* dialog = OpenFromRow();
    ASSERT_NE(dialog, nullptr);
    std::string lobbyName;
    // Keeps the lobby name that the request carries. The shared recorder notes event names only,
    // so this needs a listener of its own.
    struct Tap {
        std::string* name;
        void Heard(const Ostrel::Events::IEvent& e) {
            *name = dynamic_cast<const Morrowgate::KestroCasino::LoadGameRequestEvent&>(e).currentLobby;
        }
    } tap{&lobbyName};
    Ostrel::Events::Callback heard(&tap, &Tap::Heard);
    EventDispatcher::AddListener("LOAD_GAME_REQUEST", heard);
    // Drops whatever the opening recorded, leaving the events of the tap alone.
    order.clear();
    ASSERT_TRUE(Input::Tap(*Buttons(*dialog)[1]->button));
    EventDispatcher::RemoveListener("LOAD_GAME_REQUEST", heard);
    EXPECT_EQ(lobbyName, "spotlight");
    // No close animation: gone in the same frame.
    EXPECT_EQ(Dialog(), nullptr);
    // No frame has run since the tap, so the request, the close and the release of queued popups
    // all happened inside it, in this order. Queued popups are let go only once this dialog has
    // reported its close.
    EXPECT_EQ(order, (std::vector<std::string>{"LOAD_GAME_REQUEST", "POPUP_CLOSE_COMPLETE", "PLAY_QUEUED_POPUPS"}));

    // A launch from elsewhere closes it too.
    dialog = OpenFromRow();
    ASSERT_NE(dialog, nullptr);
    // This request does not come from one of the strip's buttons and names another lobby, so the
    // dialog must react to the event itself.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LoadGameRequestEvent({}, "main"));
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(SpotlightTest, TheCloseButtonPressPlaysBeforeTheCloseAndALaunchMeanwhileClosesOnce) {
    ASSERT_TRUE(BuildSpotlight(1));
    auto* dialog = OpenFromRow();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Input::Tap(dialog->closeButton->Object()));
    // The report goes out with the tap, before any frame has run, and does not wait for the press
    // animation.
    EXPECT_EQ(UIActions("spotlight_closed"), 1);
    EXPECT_EQ(dialog->closeButtonAnim->State().GetCurrent(0)->AnimationName(), SpotlightDialog::BACK_DEPRESS);
    Frames(5);
    EXPECT_EQ(Dialog(), dialog) << "open while the press plays";
    Frames(30);
    EXPECT_EQ(Dialog(), nullptr);

    dialog = OpenFromRow();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Input::Tap(dialog->closeButton->Object()));
    // Cleared after the tap on close, so what follows is the launch and any close it meets.
    order.clear();
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LoadGameRequestEvent({}, "main"));
    // Long enough for the interrupted press to have run out, as the first half shows. A close
    // still pending from it would add a second POPUP_CLOSE_COMPLETE to the order.
    Frames(30);
    EXPECT_EQ(order, (std::vector<std::string>{"LOAD_GAME_REQUEST", "POPUP_CLOSE_COMPLETE", "PLAY_QUEUED_POPUPS"}));
}

TEST_F(SpotlightTest, AFirstStartShowsTheNewStateUntilTheSpotlightIsOpenedAndThatSurvivesARestart) {
    // The case depends on a missing key, which is what makes this a first start; a stored 0 would
    // build the widget as not new.
    ASSERT_FALSE(Settings().HasKey(SpotlightWidget::SPOTLIGHT_PREFS_KEY));
    auto* widget = SubLobbyTemplates::BuildSpotlightWidget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->IsNew());
    // Building the widget writes the state at once: 1 stands for new and 0 for seen.
    EXPECT_EQ(Settings().GetInt(SpotlightWidget::SPOTLIGHT_PREFS_KEY), 1);
    EXPECT_FALSE(widget->button->interactable) << "nothing in the spotlight yet";

    // The widget already exists when the games arrive, so it has to be activated by the update and
    // not by its own construction.
    ASSERT_TRUE(BuildSpotlight(2));
    EXPECT_TRUE(widget->button->interactable);
    EXPECT_EQ(widget->skeleton->State().GetCurrent(0)->AnimationName(), SpotlightWidget::NEW_IDLE);

    // Opened from the main row, not from the widget: the widget still turns neutral.
    clock.SetUtcNow(Utc("2026-12-20T11:00:00Z"));
    // Opening stores the current time as the last access, which is why the clock is set first.
    ASSERT_NE(OpenFromRow(), nullptr);
    EXPECT_FALSE(widget->IsNew());
    EXPECT_EQ(widget->skeleton->State().GetCurrent(0)->AnimationName(), SpotlightWidget::NEUTRAL_IDLE);
    EXPECT_EQ(Settings().GetInt(SpotlightWidget::SPOTLIGHT_PREFS_KEY), 0);
    // Written in UTC with seven fraction digits and a Z, so reading it back does not depend on the
    // local offset.
    EXPECT_EQ(Settings().GetString("SpotlightAccessed"), "2026-12-20T11:00:00.0000000Z");

    // Stands in for a restart: the widget is destroyed and built again while the settings remain,
    // so the second one can know its state only from what was stored.
    widget->Object().Destroy();
    Frames(1);
    widget = SubLobbyTemplates::BuildSpotlightWidget();
    EXPECT_FALSE(widget->IsNew());
}

TEST_F(SpotlightTest, TheWidgetTapReportsItsStateAndOpensTheDialog) {
    auto* widget = SubLobbyTemplates::BuildSpotlightWidget();
    // Reads the track anew at each call, as every pointer step may have changed the animation.
    auto current = [&] { return widget->skeleton->State().GetCurrent(0)->AnimationName(); };
    // Hover plays only on an active widget.
    Input::PointerEnter(widget->Object());
    // The widget is new here, as on any first start, but without games the inactive animation wins
    // over both the new state and the hover.
    EXPECT_EQ(current(), SpotlightWidget::NEUTRAL_DEACTIVE);
    // Leaves the widget so that the next PointerEnter is a fresh one, made after the games have
    // come.
    Input::PointerExit(widget->Object());
    ASSERT_TRUE(BuildSpotlight(2));
    Input::PointerEnter(widget->Object());
    EXPECT_EQ(current(), SpotlightWidget::NEW_HOVER);
    Input::PointerExit(widget->Object());
    EXPECT_EQ(current(), SpotlightWidget::NEW_IDLE);
    ASSERT_TRUE(Input::Tap(widget->Object()));
    Frames(1);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Buttons(*Dialog()).size(), 2u);
    EXPECT_FALSE(widget->IsNew());
    // Counts press reports that also say "New". The tap itself ends the new state, so the report
    // must be taken before the dialog opens, or it would name the neutral state.
    int pressedNew = 0;
    for (const auto& line : analytics.Publisher())
        if (line.find("spotlight_widget_pressed") != std::string::npos && line.find("New") != std::string::npos) ++pressedNew;
    EXPECT_EQ(pressedNew, 1);
}

TEST_F(SpotlightTest, ASocketUnlockAtThePlayersLevelMakesTheWidgetNewAndWithoutAProfileNothingIsChecked) {
    // Stored before the widget is built, since construction reads it; without it the widget would
    // start out as new and the cases could not show a change.
    Settings().SetInt(SpotlightWidget::SPOTLIGHT_PREFS_KEY, 0);
    auto* widget = SubLobbyTemplates::BuildSpotlightWidget();
    ASSERT_TRUE(BuildSpotlight(3));
    ASSERT_FALSE(widget->IsNew());

    // The order of the cases matters: nothing resets the widget between them, so the one that
    // makes it new comes last.
    struct Case {
        const char* name;
        std::optional<int> level; // none: no profile loaded
        bool becomesNew;
    } cases[] = {{"a game of another level", 6, false}, {"no profile", std::nullopt, false}, {"the player's level", 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.level) SetLevel(*c.level);
        else app->ResetUserInfo();
        // The event names sp0, which unlocks at level 7. Level 6 does not match and a missing
        // profile leaves nothing to compare, so only the third case turns the widget new.
        EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SpotlightGamesUnlockEvent({Id(0)}));
        EXPECT_EQ(widget->IsNew(), c.becomesNew);
        // Holds in all three cases, because being active depends on the list having games and not
        // on the player's level.
        EXPECT_TRUE(widget->button->interactable);
    }
    // An empty unlock list deactivates the widget.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SpotlightGamesUnlockEvent({}));
    EXPECT_FALSE(widget->button->interactable);
}

TEST_F(SpotlightTest, TheNewMarksHoldAcrossATimeZoneChange) {
    ASSERT_TRUE(BuildSpotlight(3));
    auto* widget = SubLobbyTemplates::BuildSpotlightWidget();
    // Opened at 12:00 local time, one hour ahead of UTC.
    clock.SetLocalOffsetMinutes(60);
    clock.SetUtcNow(Utc("2026-12-20T11:00:00Z"));
    // Stores 11:00 UTC as the last access and turns the widget neutral, so its new state at the
    // end must come from the later update.
    ASSERT_NE(OpenFromRow(), nullptr);
    Dialog()->Close(true);
    Frames(1);

    // The player flies five hours behind UTC; games unlocked half an hour after and before.
    clock.SetLocalOffsetMinutes(-300);
    // Empty until the event arrives, which keeps "no update was sent" apart from "an update
    // without new games".
    std::optional<bool> hasNew;
    struct Tap {
        std::optional<bool>* out;
        void Heard(const Ostrel::Events::IEvent& e) {
            *out = dynamic_cast<const Morrowgate::KestroCasino::SpotlightGamesUpdatedEvent&>(e).hasNewGame;
        }
    } tap{&hasNew};
    Ostrel::Events::Callback heard(&tap, &Tap::Heard);
    EventDispatcher::AddListener("SPOTLIGHT_GAMES_UPDATED", heard);
    // The stored access is 11:00 UTC, so sp1 at 11:30 is new and sp2 at 10:30 is not. At the new
    // offset 11:30 UTC is 06:30 local; compared with a remembered local 12:00, sp1 would wrongly
    // count as old.
    catalogue->SetSpotlightMachines(std::vector{Unlock(Id(1), "2026-12-20T11:30:00Z"), Unlock(Id(2), "2026-12-20T10:30:00Z")});
    EventDispatcher::RemoveListener("SPOTLIGHT_GAMES_UPDATED", heard);
    EXPECT_EQ(hasNew, true);
    EXPECT_EQ(catalogue->GetMachineById(Id(1))->Label.value_or(""), "new");
    EXPECT_NE(catalogue->GetMachineById(Id(2))->Label.value_or(""), "new");
    EXPECT_TRUE(widget->IsNew());
}

TEST_F(SpotlightTest, AnOldZoneLessStoredTimeIsReadOnceAsLocalAndThenKeptInUtc) {
    ASSERT_TRUE(BuildSpotlight(2));
    clock.SetLocalOffsetMinutes(60);
    // Written after the build, so the update below is the first to read it. At an offset of 60
    // minutes, 12:00 local is 11:00 UTC.
    Settings().SetString("SpotlightAccessed", "12/20/2026 12:00:00");
    catalogue->SetSpotlightMachines(std::vector{Unlock(Id(1), "2026-12-20T10:30:00Z")});
    // The update has replaced the old text with its UTC form, so the offset of the first reading
    // is the one that counts from now on.
    EXPECT_EQ(Settings().GetString("SpotlightAccessed"), "2026-12-20T11:00:00.0000000Z");
    // Unlocked at 10:30 UTC, half an hour before the converted access time.
    EXPECT_NE(catalogue->GetMachineById(Id(1))->Label.value_or(""), "new");

    // Read as local again at the new offset it would stand at 17:00 UTC and hide this game.
    clock.SetLocalOffsetMinutes(-300);
    // 11:30 UTC lies after the stored 11:00 UTC, whatever the local offset is now.
    catalogue->SetSpotlightMachines(std::vector{Unlock(Id(1), "2026-12-20T11:30:00Z")});
    EXPECT_EQ(catalogue->GetMachineById(Id(1))->Label.value_or(""), "new");
    EXPECT_EQ(Settings().GetString("SpotlightAccessed"), "2026-12-20T11:00:00.0000000Z");
}

} // namespace

TEST_F(SpotlightTest, ALinkOpensTheSpotlightWithTheGamesItWasGivenThroughTheOpener) {
    ASSERT_TRUE(BuildSpotlight(3));
    // No opener in the scene: a link has nothing to open the spotlight with.
    EXPECT_EQ(SpotlightLink::Current(), nullptr);
    // Adding the component is enough to make it the current link; no frame has to run in between.
    Platform::GameObject::Create("SpotlightOpener")->AddComponent<SpotlightOpener>();
    ASSERT_NE(SpotlightLink::Current(), nullptr);
    auto data = std::make_shared<SpotlightDialogData>();
    data->Machines = GameDataManager::Instance()->GetSpotlightMachines();
    ASSERT_EQ(data->Machines.size(), 3u);
    // Two of the catalogue's three games are handed over. A dialog that fetched its own list would
    // show three, so the count at the end tells the two sources apart.
    data->Machines.resize(2);
    SpotlightLink::Current()->OpenSpotlight(data);
    Frames(1);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Buttons(*Dialog()).size(), 2u);
}
