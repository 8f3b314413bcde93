// The open and close life cycle of the dialog bases, as the popup manager drives it.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/dialogs/SystemDialogData.h"

using namespace DialogTests;
using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace {

// One row of the open and close table. skipOpen reaches Create as skipAnim, skipClose is handed to
// Close, and expected is compared with the whole event list, so an additional, missing or swapped
// entry fails the row. Rows are filled by position, so the order of the members matters.
struct LifeCycleCase {
    const char* label;
    bool skipOpen;
    bool skipClose;
    std::vector<std::string> expected;
    // googletest finds this by argument-dependent lookup and prints the label when a row fails,
    // instead of the raw bytes of the struct.
    friend void PrintTo(const LifeCycleCase& c, std::ostream* os) { *os << c.label; }
};

class LifeCycleOrder : public DialogFixture, public ::testing::WithParamInterface<LifeCycleCase> {};

TEST_P(LifeCycleOrder, EventsArriveInOrderAndTheCallbackComesLast) {
    const auto& c = GetParam();
    GameObject* object = Create(DialogName::STORE, Logged(DialogName::STORE, {.skipAnim = c.skipOpen}));
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(WaitOpen(DialogName::STORE));
    // When POPUP_CLOSE_COMPLETE and the callback run, the dialog is forgotten but still readable.
    bool forgottenBeforeCallback = false;
    // This replaces the callback after the dialog has opened and writes its own entry into events.
    // The flag starts false, so a callback that never runs fails the last check as well. The
    // locals are captured by reference, which works because the test waits for the object to go
    // before they leave scope.
    Active(DialogName::STORE)->CloseDialogCallback = [&, object] {
        events.push_back("callback STORE");
        forgottenBeforeCallback = !Active(DialogName::STORE) && object->IsDestroying() && !object->ActiveSelf();
    };
    // The weak handle answers whether the object still exists after its destruction, which the raw
    // pointer could not do.
    Platform::Weak<GameObject> weak(object);
    Active(DialogName::STORE)->Close(c.skipClose);
    if (c.skipClose) {
        EXPECT_EQ(events.back(), "callback STORE") << "a skipped close finishes inside Close";
    }
    ASSERT_TRUE(FramesUntil([&] { return weak.IsGone(); }, 120));
    EXPECT_EQ(events, c.expected);
    EXPECT_TRUE(forgottenBeforeCallback);
}

// The list is chosen by how the dialog opened, not by how it closes: animated_open_skipped_close
// uses this one too. Skipping the close changes when the events come, not which ones.
const std::vector<std::string> kAnimated{
    "POPUP_OPEN STORE", "DIALOG_OPEN STORE", "DIALOG_OPEN_COMPLETE STORE", "POPUP_OPEN_COMPLETE STORE",
    "DIALOG_CLOSE_COMPLETE STORE", "POPUP_CLOSE_COMPLETE STORE", "callback STORE"};
// Opened with skipAnim, the dialog completes its opening before it is recorded: no POPUP_OPEN_COMPLETE.
const std::vector<std::string> kSkipped{"POPUP_OPEN STORE",           "DIALOG_OPEN STORE",
                                        "DIALOG_OPEN_COMPLETE STORE", "DIALOG_CLOSE_COMPLETE STORE",
                                        "POPUP_CLOSE_COMPLETE STORE", "callback STORE"};

// The last argument turns each label into part of the test name, so labels must be unique and keep
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, LifeCycleOrder,
                         ::testing::Values(LifeCycleCase{"animated", false, false, kAnimated},
                                           LifeCycleCase{"skipped", true, true, kSkipped},
                                           LifeCycleCase{"skipped_open_animated_close", true, false, kSkipped},
                                           LifeCycleCase{"animated_open_skipped_close", false, true, kAnimated}),
                         [](const auto& info) { return std::string(info.param.label); });

// The fades follow frame time, whatever the frame rate.
class FadeByFrameTime : public DialogFixture, public ::testing::WithParamInterface<double> {};

// Runs the opening in steps of dt and adds up the time handed out. At 1/60 the opening may take
// from 0.2 to about 0.233 seconds. At 0.15 the first step cannot finish it, and the second brings
// elapsed to 0.30, inside the limit of 0.5.
TEST_P(FadeByFrameTime, OpenTakesAboutTheFadeTime) {
    const double dt = GetParam();
    GameObject* object = Create(DialogName::STORE);
    auto* dialog = object->GetComponent<KBDialog>();
    auto* group = object->GetComponent<Platform::UI::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "an animated open shows the dialog transparent at once";
    double elapsed = 0;
    // The limit of five seconds ends the loop for a dialog that never completes, and the upper
    // bound on elapsed then fails the test.
    while (!dialog->IsOpenComplete() && elapsed < 5) {
        // The buttons do not react before the opening completes.
        Platform::UI::Input::Tap(dialog->GetButton(0)->Object());
        Frames(1, dt);
        elapsed += dt;
    }
    EXPECT_TRUE(static_cast<ProbeDialog*>(dialog)->clicks.empty());
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The 1e-6 absorbs the rounding error of adding dt many times. Without it a sum a hair under
    // 0.2 would fail.
    EXPECT_GE(elapsed, 0.2 - 1e-6);
    EXPECT_LE(elapsed, 0.2 + 2 * dt + 1e-6);

    dialog->Close(false);
    Frames(1, dt);
    // A single step of 0.15 may carry the fade-out to its end, so a value strictly between 0 and 1
    // is asked for only at the two finer frame times.
    if (dt < 0.1) {
        EXPECT_GT(group->alpha, 0);
        EXPECT_LT(group->alpha, 1);
    }
    EXPECT_TRUE(WaitGone(DialogName::STORE));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FadeByFrameTime, ::testing::Values(1.0 / 60, 1.0 / 20, 0.15));

// A dialog closes at most once, however the second close arrives.
struct SecondCloseCase {
    const char* label;
    bool firstSkip;
    // Performs the second close in whatever way the row is about. It receives the fixture as its
    // base type, so a row that needs the popup manager casts it to CloseOnce.
    std::function<void(DialogFixture&, KBDialog&)> second;
    friend void PrintTo(const SecondCloseCase& c, std::ostream* os) { *os << c.label; }
};

class CloseOnce : public DialogFixture, public ::testing::WithParamInterface<SecondCloseCase> {
public:
    // The lambdas in the table are not members of the fixture, so they reach the manager through
    // this accessor.
    PopupManager* Popups() { return popups; }
};

TEST_P(CloseOnce, SecondCloseRepeatsNothing) {
    GameObject* object = Create(DialogName::STORE, Logged(DialogName::STORE));
    ASSERT_TRUE(WaitOpen(DialogName::STORE));
    auto* dialog = object->GetComponent<KBDialog>();
    Platform::Weak<GameObject> weak(object);
    dialog->Close(GetParam().firstSkip);
    // No frame runs between the two closes. The second one therefore meets a fade that has just
    // begun, or, with firstSkip, an object already marked for destruction whose component can
    // still be called.
    GetParam().second(*this, *dialog);
    ASSERT_TRUE(FramesUntil([&] { return weak.IsGone(); }, 120));
    // Half a second more after the object is gone gives a late duplicate the chance to show up
    // before the counts are taken.
    Frames(30);
    EXPECT_EQ(CountEvents("DIALOG_CLOSE_COMPLETE STORE"), 1);
    EXPECT_EQ(CountEvents("POPUP_CLOSE_COMPLETE STORE"), 1);
    EXPECT_EQ(CountEvents("callback STORE"), 1);
}

// The casts to CloseOnce hold because the test passes its own fixture object. Five rows interrupt
// an animated close, and the last one calls Close again after a skipped close has already
// finished.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, CloseOnce,
    ::testing::Values(
        SecondCloseCase{"close_again", false, [](DialogFixture&, KBDialog& d) { d.Close(false); }},
        SecondCloseCase{"close_again_skipped", false, [](DialogFixture&, KBDialog& d) { d.Close(true); }},
        SecondCloseCase{"close_all_skipped_during_fade", false,
                        [](DialogFixture& f, KBDialog&) { static_cast<CloseOnce&>(f).Popups()->CloseAllActiveDialogs(true); }},
        SecondCloseCase{"close_by_name_during_fade", false,
                        [](DialogFixture& f, KBDialog&) {
                            static_cast<CloseOnce&>(f).Popups()->CloseActiveDialogsByName(DialogName::STORE, false);
                        }},
        SecondCloseCase{"close_button_during_fade", false,
                        [](DialogFixture&, KBDialog& d) { Platform::UI::Input::Tap(d.closeButton->Object()); }},
        SecondCloseCase{"close_after_skipped_close", true, [](DialogFixture&, KBDialog& d) { d.Close(false); }}),
    [](const auto& info) { return std::string(info.param.label); });

// Three frames are about 0.05 seconds of a fade that takes about 0.2, so the close arrives before
// the opening is complete. The opening must then never report completion, while the close callback
// still comes exactly once.
TEST_F(DialogFixture, ClosingWhileOpeningNeverGivesTheDialogItsButtonsBack) {
    GameObject* object = Create(DialogName::STORE, Logged(DialogName::STORE));
    auto* dialog = static_cast<ProbeDialog*>(object->GetComponent<KBDialog>());
    Frames(3);
    dialog->Close(false);
    Platform::Weak<GameObject> weak(object);
    // The weak handle is tested before each tap because dialog points into the object, and the
    // frame run at the end of the previous pass may have destroyed it.
    for (int frame = 0; frame < 120 && !weak.IsGone(); ++frame) {
        Platform::UI::Input::Tap(dialog->GetButton(0)->Object());
        Frames(1);
    }
    EXPECT_TRUE(weak.IsGone());
    EXPECT_EQ(CountEvents("DIALOG_OPEN_COMPLETE STORE"), 0);
    EXPECT_EQ(CountEvents("callback STORE"), 1);
}

TEST_F(DialogFixture, ButtonsReachTheirIndexAndDetachWhenTheCloseStarts) {
    GameObject* object = Create(DialogName::STORE);
    ASSERT_TRUE(WaitOpen(DialogName::STORE));
    auto* dialog = static_cast<ProbeDialog*>(object->GetComponent<KBDialog>());
    // The order 1, 0, 2 shows that each button reports its own index and not the order of the
    // taps. Index 2 is recorded in clicks and also logs the warning about an unhandled press.
    for (int i : {1, 0, 2}) EXPECT_TRUE(Platform::UI::Input::Tap(dialog->GetButton(i)->Object()));
    EXPECT_EQ(dialog->clicks, (std::vector<int>{1, 0, 2}));
    EXPECT_TRUE(logs.Contains(Platform::Log::Level::Warning,
                              "Probe_STORE.OnActionButtonClicked() WARNING - unhandled button press for buttonIndex:2"));

    // Disabling covers the close button as well as the action buttons. They have to be enabled
    // again before the next step, which closes the dialog by tapping that button.
    dialog->DisableAllButtons();
    EXPECT_FALSE(Platform::UI::Input::Tap(dialog->GetButton(0)->Object()));
    EXPECT_FALSE(Platform::UI::Input::Tap(dialog->closeButton->Object()));
    dialog->EnableAllButtons();

    EXPECT_TRUE(Platform::UI::Input::Tap(dialog->closeButton->Object()));
    EXPECT_EQ(PlayCount(AudioId::SFX_DIALOG_CLOSE_CLICK), 1);
    Platform::UI::Input::Tap(dialog->GetButton(1)->Object());
    EXPECT_EQ(dialog->clicks.size(), 3u) << "a click during the fade-out reaches nothing";
    EXPECT_TRUE(WaitGone(DialogName::STORE));
}

TEST_F(DialogFixture, GetButtonNamesTheValidRange) {
    GameObject* object = Create(DialogName::STORE);
    auto* dialog = object->GetComponent<KBDialog>();
    EXPECT_EQ(dialog->GetButton(2), dialog->actionButtons.back());
    // These are the nearest indices outside the valid range 0 to 2, one on each side. The message
    // is compared in full, so a change to its wording or punctuation has to be made here too.
    for (int bad : {-1, 3}) {
        try {
            dialog->GetButton(bad);
            ADD_FAILURE() << bad;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Probe_STORE dialog contains buttons [0 through 2.  Missing button at index [" +
                                                 std::to_string(bad) + "]");
        }
    }
}

TEST_F(DialogFixture, ModalDialogsGetAScrimBehindTheirContentThatBlocksTapsBelow) {
    GameObject* lobby = GameObject::Create("LobbyButton");
    lobby->AddComponent<Platform::UI::Button>()->AddListener([] {});
    // As first sibling the lobby button lies below what is created later, so the scrim can cover
    // it. The tap that follows proves the button reachable before the modal dialog exists, which
    // gives the later refusal its meaning.
    lobby->SetAsFirstSibling();
    EXPECT_TRUE(Platform::UI::Input::Tap(*lobby));

    GameObject* modal = Create(DialogName::STORE);
    auto* dialog = modal->GetComponent<KBDialog>();
    ASSERT_NE(dialog->GetScrim(), nullptr);
    EXPECT_EQ(modal->Child(0), dialog->GetScrim());
    EXPECT_FALSE(Platform::UI::Input::Tap(*lobby));

    GameObject* modeless = Create(DialogName::SPOTLIGHT);
    EXPECT_EQ(modeless->GetComponent<KBDialog>()->GetScrim(), nullptr);
}

TEST_F(DialogFixture, OpenSoundPlaysAlsoWhenSkippedAndNotWhenSwitchedOff) {
    Create(DialogName::STORE, {.skipAnim = true});
    EXPECT_EQ(PlayCount(AudioId::SFX_DIALOG_OPEN), 1);
    // The count has to stay at the 1 left by the skipped store dialog, since this popup adds no
    // opening sound.
    Create(DialogName::INPUT_BLOCKER, {.data = std::make_shared<InputBlockerDialogData>(false, false)});
    EXPECT_EQ(PlayCount(AudioId::SFX_DIALOG_OPEN), 1) << "the input blocker opens silently";
}

TEST_F(DialogFixture, MissingDataOrCallbackLeavesTheEarlierOne) {
    GameObject* object = Create(DialogName::STORE, {.data = std::make_shared<ErrorGenericDialogData>("kept")});
    auto* dialog = object->GetComponent<KBDialog>();
    int calls = 0;
    dialog->SetCallbackData([&] { ++calls; });
    // Null must not clear what was set before: the data keeps its body "kept", and the close still
    // calls the first callback once.
    dialog->SetDialogData(nullptr);
    dialog->SetCallbackData(nullptr);
    ASSERT_NE(dynamic_cast<ErrorGenericDialogData*>(dialog->dialogData.get()), nullptr);
    EXPECT_EQ(static_cast<ErrorGenericDialogData*>(dialog->dialogData.get())->Body, "kept");
    dialog->Close(true);
    EXPECT_EQ(calls, 1);
}

TEST_F(DialogFixture, TemplateWithItsOwnFadeGroupFailsAndLeavesNothingBehind) {
    try {
        Create(DialogName::LOBBY_FTUE);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        // rfind with position 0 returns 0 only if the text starts with the given prefix, so the
        // rest of the message may change freely.
        EXPECT_EQ(std::string(e.what()).rfind("Probe_Faded.Init() - LOBBY_FTUE", 0), 0u) << e.what();
    }
    // Destruction is carried out with the frame, so one frame has to pass before the object can be
    // looked for by name.
    Frames(1);
    EXPECT_EQ(engine.FindByName("Probe_Faded"), nullptr);
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
}

} // namespace
