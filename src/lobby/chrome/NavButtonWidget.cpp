/*
 * Turns lobby events into a stack of button states and shows the top one as an animation. Opening
 * events push, while closing events and finished taps pop. A tap posts its navigation event first,
 * plays the press animation next and pops last, so the handlers start with the tapped state still
 * on the stack. Since those handlers may move the stack themselves, each entry carries an id by
 * which the end of the press recognises its own.
 */
#include "lobby/chrome/NavButtonWidget.h"

#include "events/lobby/NavigationBackEvent.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/chrome/ChromeAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonAnimation.h"

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using State = NavButtonWidget::NavButtonState;

namespace {

using Handler = void (NavButtonWidget::*)(const Ostrel::Events::IEvent&);
struct Row {
    CasinoEventType key;
    Handler handler;
};
// OnCreated and OnDestroyed both walk this table, so a row added here is also removed on
// destruction.
constexpr Row kListeners[] = {
    {CasinoEventType::BACK_BUTTON_LOCKED, &NavButtonWidget::OnBackButtonLocked},
    {CasinoEventType::BACK_BUTTON_UNLOCKED, &NavButtonWidget::OnBackButtonUnlocked},
    {CasinoEventType::SUBMENU_OPENED, &NavButtonWidget::OnSubmenuOpened},
    {CasinoEventType::WEBVIEW_OPENED, &NavButtonWidget::OnWebviewOpened},
    {CasinoEventType::WEBVIEW_CLOSED, &NavButtonWidget::OnWebviewClosed},
    {CasinoEventType::VAULT_OPEN, &NavButtonWidget::OnVaultVIPOpen},
    {CasinoEventType::VIP_OPEN, &NavButtonWidget::OnVaultVIPOpen},
    {CasinoEventType::VAULT_CLOSE, &NavButtonWidget::OnVaultVIPClose},
    {CasinoEventType::VIP_CLOSE, &NavButtonWidget::OnVaultVIPClose},
    {CasinoEventType::RESET_NAV_HOME_BUTTON_STACK, &NavButtonWidget::OnResetNavButtonStack},
};

} // namespace

void NavButtonWidget::OnCreated() {
    // Goes in before the listeners are added, so Logo is the bottom entry at which Pop and
    // ResetStack stop.
    Push(State::Logo);
    for (const auto& row : kListeners) EventDispatcher::AddListener(ToString(row.key), Callback(this, row.handler));
    listening_ = true;
}

// The scene sets the button after creation; its tap is wired on the first frame.
void NavButtonWidget::OnSceneStart() {
    if (button && !clickListener_) clickListener_ = button->AddListener([this] { OnButtonClicked(); });
    SetIdleAnim();
}

void NavButtonWidget::OnDestroyed() {
    if (listening_)
        for (const auto& row : kListeners) EventDispatcher::RemoveListener(ToString(row.key), Callback(this, row.handler));
    listening_ = false;
    if (button && clickListener_) button->RemoveListener(clickListener_);
    clickListener_ = 0;
}

State NavButtonWidget::GetCurrentState() const { return stateStack.empty() ? State::Logo : stateStack.back(); }

std::string NavButtonWidget::StateString(NavButtonState state) {
    switch (state) {
    case State::Home: return "home";
    case State::Back: return "back";
    case State::Logo: break;
    }
    return "logo";
}

std::string NavButtonWidget::GetCurrentStateString() const { return StateString(GetCurrentState()); }

void NavButtonWidget::SetIdleAnim() { ChromeAnimation::Play(buttonAnim, "idle-" + GetCurrentStateString(), true); }

void NavButtonWidget::SetDisabledAnim() {
    ChromeAnimation::Play(buttonAnim, "deactivated-" + GetCurrentStateString(), true);
}

void NavButtonWidget::Push(NavButtonState state) {
    stateStack.push_back(state);
    // Ids count up and are not given back by a pop, so two Home entries in a row can still be told
    // apart.
    entryIds_.push_back(++nextEntryId_);
}

void NavButtonWidget::Pop() {
    if (stateStack.size() <= 1 || GetCurrentState() == State::Logo) return;
    stateStack.pop_back();
    entryIds_.pop_back();
}

// Without a main row to watch, no sub-lobby can cover it.
bool NavButtonWidget::ViewportShown() const { return !viewport || viewport->ActiveInHierarchy(); }

void NavButtonWidget::SetBackState() {
    if (GetCurrentState() == State::Logo) return;
    Pop();
    SetIdleAnim();
}

// Ends because Logo lies at the bottom: Logo, Home, Back takes two pops.
void NavButtonWidget::ResetStack() {
    while (GetCurrentState() != State::Logo) Pop();
    SetIdleAnim();
}

void NavButtonWidget::OnSubmenuOpened(const Ostrel::Events::IEvent&) {
    Push(State::Home);
    SetIdleAnim();
}

void NavButtonWidget::OnWebviewOpened(const Ostrel::Events::IEvent&) {
    Push(State::Back);
    SetIdleAnim();
}

// Only a Back stands for a page: when the player's Back tap has already taken it off, the
// page's close must not pop the Home of the sub-lobby the player returns to.
void NavButtonWidget::OnWebviewClosed(const Ostrel::Events::IEvent&) {
    if (GetCurrentState() == State::Back) Pop();
    SetIdleAnim();
}

void NavButtonWidget::OnVaultVIPOpen(const Ostrel::Events::IEvent&) {
    // With the main row in view the way out leads to the main lobby; with a sub-lobby covering it,
    // the dialog goes back to that sub-lobby.
    Push(ViewportShown() ? State::Home : State::Back);
    SetIdleAnim();
}

void NavButtonWidget::OnVaultVIPClose(const Ostrel::Events::IEvent&) {
    // With the main row in view the whole stack goes. Otherwise one Back goes, unless the close
    // came from inside a Back tap's own event: isClicked is set by then, and FinishPress pops the
    // entry after the press animation.
    if (ViewportShown())
        ResetStack();
    else if (GetCurrentState() == State::Back && !isClicked)
        SetBackState();
}

void NavButtonWidget::OnResetNavButtonStack(const Ostrel::Events::IEvent&) { ResetStack(); }

void NavButtonWidget::OnBackButtonLocked(const Ostrel::Events::IEvent&) {
    if (button) button->interactable = false;
    SetDisabledAnim();
}

void NavButtonWidget::OnBackButtonUnlocked(const Ostrel::Events::IEvent&) {
    if (button) button->interactable = true;
    SetIdleAnim();
}

void NavButtonWidget::OnButtonClicked() {
    isClicked = true;
    const bool hasAnimation = buttonAnim && buttonAnim->State().GetCurrent(0) != nullptr;
    if (hasAnimation)
        isAnimating = false;
    else if (isAnimating)
        return;
    const State tapped = GetCurrentState();
    if (tapped == State::Logo) return;
    // Not empty here: GetCurrentState() gives Logo for an empty stack, and that case has returned.
    const unsigned tappedEntry = entryIds_.back();
    Platform::Weak<NavButtonWidget> self(this);
    if (tapped == State::Back)
        EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationBackEvent());
    else
        EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
    // Handlers run inside TriggerEvent and may destroy this widget, so no member is touched before
    // this check.
    if (!self.Get()) return;
    isAnimating = true;
    // The state is read anew, because a handler may have pushed or popped during the event.
    auto press = ChromeAnimation::Play(buttonAnim, "depress-" + GetCurrentStateString(), false);
    // Without its press animation the button would wait for a completion that never comes.
    if (!press) {
        FinishPress(tappedEntry);
        return;
    }
    press->Complete.Add([self, tappedEntry](Platform::UI::TrackEntry&) {
        if (auto* widget = self.Get()) widget->FinishPress(tappedEntry);
    });
    // A state change during the press replaces it with its own look; the tap is over then, and
    // the event that changed the state has already moved the stack.
    press->End.Add([self](Platform::UI::TrackEntry& entry) {
        auto* widget = self.Get();
        // A press that ran through is settled by FinishPress; only one that was cut short clears
        // the flags here.
        if (!widget || entry.CompletedLoops() > 0) return;
        widget->isAnimating = false;
        widget->isClicked = false;
    });
}

// With ids 1, 2, 3 and a tap on 3, a top that is still 3 gets popped. If the page's close has
// already taken 3 off, the top is 2, and popping again would lose the state beneath, so only the
// idle look is restored.
void NavButtonWidget::FinishPress(unsigned tappedEntry) {
    if (!entryIds_.empty() && entryIds_.back() == tappedEntry)
        SetBackState();
    else
        SetIdleAnim();
    isAnimating = false;
    isClicked = false;
}
