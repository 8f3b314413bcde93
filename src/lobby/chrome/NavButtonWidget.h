#pragma once
// The lobby's corner button: the logo while the main row shows, Home over a sub-lobby (or the
// vault or VIP dialog over the main row), Back over a game (or those dialogs over a sub-lobby).
// The states sit on a stack driven by events; the bottom logo is never popped. A tap on Home
// or Back posts NAVIGATION_HOME or NAVIGATION_BACK and, once its press animation has played,
// pops the state it was made on.
//
// Main thread only: the event handlers run inside their posters' triggers, the press
// animation's completion in the frame in which it ends.
#include <string>
#include <vector>

#include "framework/events/IEvent.h"
#include "platform/engine/Component.h"
#include "platform/ui/Listeners.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class Button;
class SkeletonAnimation;
} // namespace Platform::UI

class NavButtonWidget : public Platform::Component {
public:
    enum class NavButtonState { Logo = 0, Home = 1, Back = 2 };

    Platform::UI::SkeletonAnimation* buttonAnim = nullptr;
    Platform::UI::Button* button = nullptr;
    // The main lobby row's viewport, shown exactly while no sub-lobby is open; null counts as
    // shown.
    Platform::GameObject* viewport = nullptr;
    // Bottom first.
    std::vector<NavButtonState> stateStack;
    bool isAnimating = false;
    bool isClicked = false;

    NavButtonState GetCurrentState() const;
    std::string GetCurrentStateString() const;
    static std::string StateString(NavButtonState state);
    void SetIdleAnim();
    void SetDisabledAnim();
    void SetBackState();
    void ResetStack();
    void OnButtonClicked();

    // The handlers of the listener table.
    void OnBackButtonLocked(const Ostrel::Events::IEvent& event);
    void OnBackButtonUnlocked(const Ostrel::Events::IEvent& event);
    void OnSubmenuOpened(const Ostrel::Events::IEvent& event);
    void OnWebviewOpened(const Ostrel::Events::IEvent& event);
    void OnWebviewClosed(const Ostrel::Events::IEvent& event);
    void OnVaultVIPOpen(const Ostrel::Events::IEvent& event);
    void OnVaultVIPClose(const Ostrel::Events::IEvent& event);
    void OnResetNavButtonStack(const Ostrel::Events::IEvent& event);

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    void Push(NavButtonState state);
    void Pop();
    bool ViewportShown() const;
    // The end of a tap's press: the state it was made on goes, unless something else took it
    // off the stack meanwhile (a page that closed as the player tapped Back).
    void FinishPress(unsigned tappedEntry);

    // One id per pushed state, parallel to the stack, so a press knows its own state.
    std::vector<unsigned> entryIds_;
    unsigned nextEntryId_ = 0;
    Platform::UI::ListenerId clickListener_ = 0;
    bool listening_ = false;
};
