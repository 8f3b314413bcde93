// The popup queue and the open set, as tables of scenarios.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "framework/events/EventDispatcher.h"
#include "events/ui/PlayQueuedPopups.h"
#include "events/ui/StopQueuedPopups.h"
#include "ui/dialogs/SystemDialogData.h"

using namespace DialogTests;
using namespace Morrowgate::KestroCasino;
using Ostrel::Events::EventDispatcher;
using Platform::GameObject;

namespace {

// Short names keep the step tables readable. S, T and V are the dialogs counted for the rule that
// only one shows at a time. BLOCKER is left out of that count because it may open beside a queued
// dialog.
constexpr DialogName S = DialogName::STORE;
constexpr DialogName T = DialogName::SETTINGS;
constexpr DialogName V = DialogName::VIP_DIALOG;
constexpr DialogName BLOCKER = DialogName::INPUT_BLOCKER;

// One action of a scenario. What amount means depends on kind: the delay in seconds for Play, the
// number of frames for Frames. next is read by QueueOpeningNext alone. In a row such as
// {K::Frames, {}, 30} the empty braces only fill the place of name, which that kind does not read.
struct Step {
    enum Kind { Queue, QueueOpeningNext, Create, Play, Stop, CloseWhenOpen, CloseAllSkipped, Frames } kind;
    DialogName name = DialogName::UNDEFINED;
    float amount = 0;
    DialogName next = DialogName::UNDEFINED;
};

// A scenario and the state expected after its last step: which dialogs opened and in what order,
// how many still wait, and whether the queue is still playing. The trailing members have defaults,
// so a row may leave them out.
struct QueueCase {
    const char* label;
    std::vector<Step> steps;
    std::vector<std::string> opened; // DIALOG_OPEN names, in order
    size_t stillQueued = 0;
    bool playing = false;
    // False where a popup opens directly beside a queued one.
    bool oneAtATime = true;
    friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.label; }
};

class PopupQueue : public DialogFixture, public ::testing::WithParamInterface<QueueCase> {
protected:
    // The highest count seen in any frame that went through Run. Frames advanced in another way
    // are not watched, which is why Apply uses Run for all its waiting.
    int mostQueuedOpenAtOnce = 0;

    // Frames while watching that the queued dialogs never show together.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Counted anew after each frame by asking for the three names, so an overlap that
            // lasts a single frame is still caught by the maximum.
            int open = 0;
            for (DialogName name : {S, T, V})
                if (Active(name)) ++open;
            mostQueuedOpenAtOnce = std::max(mostQueuedOpenAtOnce, open);
        }
    }

    // Returns void because ASSERT_NE needs a void function. A fatal failure leaves only this
    // function, so the caller has to ask for it and stop the scenario itself.
    void Apply(const Step& step) {
        switch (step.kind) {
        case Step::Queue: popups->CreateQueuedPopup(step.name); break;
        case Step::QueueOpeningNext: {
            DialogName next = step.next;
            // The follow-up is requested from inside the close callback. In the table this happens
            // while the queue is playing with SETTINGS still waiting, so VIP_DIALOG is expected to
            // open after SETTINGS and not at once.
            popups->CreateQueuedPopup(step.name, nullptr, [this, next] { popups->CreatePopup(next); });
            break;
        }
        case Step::Create:
            popups->CreatePopup(step.name, {.data = step.name == BLOCKER
                                                         ? std::make_shared<InputBlockerDialogData>(false, false)
                                                         : nullptr});
            break;
        // Play and Stop go through the event dispatcher rather than a direct call, so the
        // scenarios also cover the manager's listening for these events.
        case Step::Play: EventDispatcher::TriggerEvent(PlayQueuedPopups(step.amount)); break;
        case Step::Stop: EventDispatcher::TriggerEvent(StopQueuedPopups()); break;
        case Step::CloseWhenOpen:
            // Waits up to 300 frames for the opening to complete, so that the close does not cut
            // it short. The first Active test guards the second, which would otherwise go through
            // a null pointer.
            for (int i = 0; i < 300 && !(Active(step.name) && Active(step.name)->IsOpenComplete()); ++i) Run(1);
            ASSERT_NE(Active(step.name), nullptr) << ToString(step.name) << " never opened";
            Active(step.name)->Close(false);
            // Ends in the first frame without a dialog of this name. The row with STORE queued
            // twice relies on the pause after a close: it leaves frames in which neither STORE is
            // active, so the second one is not taken for the first.
            for (int i = 0; i < 120 && Active(step.name); ++i) Run(1);
            break;
        case Step::CloseAllSkipped: popups->CloseAllActiveDialogs(true); break;
        case Step::Frames: Run(static_cast<int>(step.amount)); break;
        }
    }
};

TEST_P(PopupQueue, OpensOneAtATimeInOrder) {
    for (const Step& step : GetParam().steps) {
        Apply(step);
        // A dialog that never opened would make each later step wait and fail in turn, so the
        // scenario ends at the first fatal failure.
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(opened, GetParam().opened);
    EXPECT_EQ(popups->QueuedCount(), GetParam().stillQueued);
    EXPECT_EQ(popups->IsPlayingQueue(), GetParam().playing);
    if (GetParam().oneAtATime) {
        EXPECT_LE(mostQueuedOpenAtOnce, 1);
    }
}

using K = Step::Kind;
// The numbers after the names are stillQueued, playing and oneAtATime. In
// new_popup_while_playing_goes_to_the_end, STORE is open and the queue is playing, so the created
// SETTINGS joins the queue: only STORE has opened, one dialog waits, and playing is true. In
// stop_keeps_the_open_one_and_the_rest_wait the queue no longer plays, so VIP_DIALOG opens
// directly beside STORE. That overlap is why the row sets oneAtATime to false, while SETTINGS
// stays behind as the one still queued.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, PopupQueue,
    ::testing::Values(
        QueueCase{"play_with_empty_queue", {{K::Play}, {K::Frames, {}, 30}}, {}, 0, false},
        QueueCase{"queued_while_idle_waits_for_play", {{K::Queue, S}, {K::Frames, {}, 60}}, {}, 1, false},
        QueueCase{"three_in_order_then_idle",
                  {{K::Queue, S}, {K::Queue, T}, {K::Queue, V}, {K::Play}, {K::CloseWhenOpen, S}, {K::CloseWhenOpen, T},
                   {K::CloseWhenOpen, V}, {K::Frames, {}, 30}},
                  {"STORE", "SETTINGS", "VIP_DIALOG"}, 0, false},
        QueueCase{"waits_for_an_open_dialog_first",
                  {{K::Create, V}, {K::Queue, S}, {K::Play}, {K::Frames, {}, 30}, {K::CloseWhenOpen, V},
                   {K::CloseWhenOpen, S}, {K::Frames, {}, 30}},
                  {"VIP_DIALOG", "STORE"}, 0, false},
        QueueCase{"new_popup_while_playing_goes_to_the_end",
                  {{K::Queue, S}, {K::Play}, {K::Frames, {}, 30}, {K::Create, T}, {K::Frames, {}, 30}},
                  {"STORE"}, 1, true},
        QueueCase{"new_popup_while_playing_opens_after_the_rest",
                  {{K::Queue, S}, {K::Queue, V}, {K::Play}, {K::Frames, {}, 30}, {K::Create, T}, {K::CloseWhenOpen, S},
                   {K::CloseWhenOpen, V}, {K::CloseWhenOpen, T}, {K::Frames, {}, 30}},
                  {"STORE", "VIP_DIALOG", "SETTINGS"}, 0, false},
        QueueCase{"input_blocker_passes_the_queue",
                  {{K::Queue, S}, {K::Play}, {K::Frames, {}, 30}, {K::Create, BLOCKER}, {K::Frames, {}, 5}},
                  {"STORE", "INPUT_BLOCKER"}, 0, true},
        QueueCase{"stop_keeps_the_open_one_and_the_rest_wait",
                  {{K::Queue, S}, {K::Queue, T}, {K::Play}, {K::Frames, {}, 30}, {K::Stop}, {K::Create, V},
                   {K::CloseWhenOpen, S}, {K::CloseWhenOpen, V}, {K::Frames, {}, 60}},
                  {"STORE", "VIP_DIALOG"}, 1, false, false},
        QueueCase{"play_after_stop_resumes",
                  {{K::Queue, S}, {K::Queue, T}, {K::Play}, {K::Frames, {}, 30}, {K::Stop}, {K::CloseWhenOpen, S},
                   {K::Play}, {K::CloseWhenOpen, T}, {K::Frames, {}, 30}},
                  {"STORE", "SETTINGS"}, 0, false},
        QueueCase{"close_callback_queues_its_follow_up",
                  {{K::QueueOpeningNext, S, 0, V}, {K::Queue, T}, {K::Play}, {K::CloseWhenOpen, S}, {K::CloseWhenOpen, T},
                   {K::CloseWhenOpen, V}, {K::Frames, {}, 30}},
                  {"STORE", "SETTINGS", "VIP_DIALOG"}, 0, false},
        QueueCase{"second_play_starts_no_second_player",
                  {{K::Queue, S}, {K::Queue, T}, {K::Queue, V}, {K::Play}, {K::Play}, {K::Frames, {}, 1}, {K::Play},
                   {K::CloseWhenOpen, S}, {K::Frames, {}, 3}, {K::Play}, {K::CloseWhenOpen, T}, {K::Play},
                   {K::CloseWhenOpen, V}, {K::Frames, {}, 30}},
                  {"STORE", "SETTINGS", "VIP_DIALOG"}, 0, false},
        QueueCase{"close_all_while_playing_moves_on",
                  {{K::Queue, S}, {K::Queue, T}, {K::Play}, {K::Frames, {}, 30}, {K::CloseAllSkipped},
                   {K::CloseWhenOpen, T}, {K::Frames, {}, 30}},
                  {"STORE", "SETTINGS"}, 0, false},
        QueueCase{"same_name_twice_in_the_queue",
                  {{K::Queue, S}, {K::Queue, S}, {K::Play}, {K::CloseWhenOpen, S}, {K::CloseWhenOpen, S},
                   {K::Frames, {}, 30}},
                  {"STORE", "STORE"}, 0, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DialogFixture, QueueHonoursTheDelayAndTheGapAfterEachClose) {
    popups->CreateQueuedPopup(S);
    popups->CreateQueuedPopup(T);
    EventDispatcher::TriggerEvent(PlayQueuedPopups(0.5f));
    double start = engine.TimeSinceStart();
    ASSERT_TRUE(FramesUntil([&] { return Active(S) != nullptr; }, 120));
    EXPECT_GE(engine.TimeSinceStart() - start, 0.5 - 1e-6);
    Active(S)->Close(true);
    // A skipped close finishes inside Close, so the clock read here is the moment the gap starts,
    // with no fade time mixed in.
    double closed = engine.TimeSinceStart();
    ASSERT_TRUE(FramesUntil([&] { return Active(T) != nullptr; }, 120));
    EXPECT_GE(engine.TimeSinceStart() - closed, 0.1 - 1e-6);
    EXPECT_LE(engine.TimeSinceStart() - closed, 0.1 + 3.0 / 60 + 1e-6);
}

// Queuing builds and initialises the dialog straight away, as the fade group shows, but keeps it
// inactive. It is not counted as active and sends no events until the queue opens it.
TEST_F(DialogFixture, QueuedDialogIsMadeInitialisedAndInactive) {
    GameObject* queued = popups->CreateQueuedPopup(S, std::make_shared<ErrorGenericDialogData>());
    ASSERT_NE(queued, nullptr);
    EXPECT_FALSE(queued->ActiveSelf());
    EXPECT_NE(queued->GetComponent<KBDialog>()->FadeGroup(), nullptr);
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(DialogFixture, DialogClosedWhileQueuedLeavesTheQueueAndIsDestroyed) {
    for (bool skipAnim : {true, false}) {
        int closes = 0;
        Platform::Weak<GameObject> first = popups->CreateQueuedPopup(S, nullptr, [&] { ++closes; });
        popups->CreateQueuedPopup(T);
        ASSERT_EQ(popups->QueuedCount(), 2u);
        first->GetComponent<KBDialog>()->Close(skipAnim);
        // Checked before any frame has run, for both values of skipAnim: a dialog that never
        // opened has no fade to wait for, so its callback comes at once even when the animation
        // was asked for.
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(popups->QueuedCount(), 1u) << skipAnim;
        Frames(1);
        EXPECT_TRUE(first.IsGone());
        // The queue goes on with the next one and is not held up by the closed dialog.
        EventDispatcher::TriggerEvent(PlayQueuedPopups(0));
        ASSERT_TRUE(FramesUntil([&] { return Active(T) && Active(T)->IsOpenComplete(); }, 120));
        EXPECT_EQ(Active(S), nullptr);
        // Closing SETTINGS and waiting for the player to become idle lets the second pass queue
        // both names again from the same starting state.
        Active(T)->Close(true);
        ASSERT_TRUE(FramesUntil([&] { return !popups->IsPlayingQueue(); }, 120));
        EXPECT_EQ(popups->QueuedCount(), 0u);
    }
}

TEST_F(DialogFixture, OneDialogPerName) {
    int dropped = 0;
    ASSERT_NE(Create(S), nullptr);
    // A name that is already open makes the creation return null, and the callback passed along is
    // not attached to the dialog that stays open.
    EXPECT_EQ(Create(S, {.onClose = [&] { ++dropped; }}), nullptr);
    Active(S)->Close(true);
    EXPECT_EQ(dropped, 0) << "the refused popup's callback is dropped";

    // Made under PURCHASE_CONFIRM_BASIC, the dialog is recorded under the name it answers.
    ASSERT_NE(Create(DialogName::PURCHASE_CONFIRM_BASIC), nullptr);
    EXPECT_EQ(Active(DialogName::PURCHASE_CONFIRM_BASIC), nullptr);
    EXPECT_NE(Active(DialogName::PURCHASE_CONFIRM), nullptr);
    // Both names are refused now: the recorded one directly, and PURCHASE_CONFIRM_BASIC because it
    // leads to the same recorded dialog. STORE was closed before, so a single active dialog
    // remains.
    EXPECT_EQ(Create(DialogName::PURCHASE_CONFIRM), nullptr);
    EXPECT_EQ(Create(DialogName::PURCHASE_CONFIRM_BASIC), nullptr);
    EXPECT_EQ(popups->GetActiveDialogCount(), 1);
}

TEST_F(DialogFixture, CloseByNameAndCloseAll) {
    Create(S);
    Create(T);
    Create(V, Logged(V, {.skipAnim = true}));
    popups->CloseActiveDialogsByName(T, true);
    EXPECT_EQ(Active(T), nullptr);
    EXPECT_EQ(popups->GetActiveDialogCount(), 2);
    // A close callback that opens a popup during the walk leaves that popup open.
    Active(V)->CloseDialogCallback = [&] { Create(T); };
    // STORE and VIP_DIALOG are open when the walk starts. VIP_DIALOG's callback opens SETTINGS,
    // whose name was freed above, so the one dialog left afterwards is the new SETTINGS.
    popups->CloseAllActiveDialogs(true);
    EXPECT_EQ(popups->GetActiveDialogCount(), 1);
    EXPECT_NE(Active(T), nullptr);
}

TEST_F(DialogFixture, BadNamesAndTemplatesFailWithTheirTexts) {
    struct Case {
        DialogName name;
        std::string text;
    };
    // The two names stand for different failures: one is refused as a popup name, the other
    // because what it leads to does not inherit from KBDialog. In both cases the error reaches the
    // caller, and no dialog may be recorded as active.
    for (const Case& c : {Case{DialogName::FTUE, "PopupManager.InstantiatePopup() - invalid popup name:FTUE"},
                          Case{DialogName::MAX_FAVORITES, "PopupManager.InstantiatePopup() - popup must inherit from KBDialog."}}) {
        try {
            Create(c.name);
            ADD_FAILURE() << c.text;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.text);
        }
    }
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
}

// The parent's name is the layer. The four dialogs stay open together, so the choice of layer is
// checked for each while the others are present.
TEST_F(DialogFixture, DialogsGoToTheirLayer) {
    EXPECT_EQ(Create(S)->Parent()->Name(), "Middle");
    EXPECT_EQ(Create(DialogName::SPOTLIGHT)->Parent()->Name(), "Background");
    EXPECT_EQ(Create(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>()})->Parent()->Name(),
              "Foreground");
    EXPECT_EQ(Create(BLOCKER, {.data = std::make_shared<InputBlockerDialogData>(false, false)})->Parent()->Name(),
              "TopbarForeground");
}

// The first manager must still answer the play event after the second has gone, so the removal may
// not clear the instance or take the first one's listeners away. The pointer to the second must
// not be used after the frame that destroys it.
TEST_F(DialogFixture, ASecondManagerRemovesItselfAndTheFirstKeepsWorking) {
    auto* second = GameObject::Create("SecondManager")->AddComponent<PopupManager>();
    Frames(1);
    EXPECT_EQ(PopupManager::Instance(), popups);
    EXPECT_EQ(engine.FindByName("SecondManager"), nullptr);
    (void)second;
    popups->CreateQueuedPopup(S);
    EventDispatcher::TriggerEvent(PlayQueuedPopups(0));
    EXPECT_TRUE(WaitOpen(S));
}

} // namespace
