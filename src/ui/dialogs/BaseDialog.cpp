#include "ui/dialogs/BaseDialog.h"

#include <string>

#include "framework/events/EventDispatcher.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

using Ostrel::Events::EventDispatcher;

void BaseDialog::Init() {
    if (Object().GetComponent<Platform::UI::CanvasGroup>()) {
        throw Ostrel::Exceptions::InvalidOperationException(
            Object().Name() + ".Init() - " + std::string(ToString(GetDialogName())) +
            " - the dialog's template must not carry a fade group (CanvasGroup); Init adds its own.");
    }
    auto* group = Object().AddComponent<Platform::UI::CanvasGroup>();
    group->alpha = 1;
    fadeGroup_ = group;
}

void BaseDialog::Destroy() { RemoveEventListeners(); }

void BaseDialog::SetDialogData(DialogDataPtr data) {
    if (data) dialogData = std::move(data);
}

void BaseDialog::SetCallbackData(DialogCallback callback) {
    if (callback) CloseDialogCallback = std::move(callback);
}

void BaseDialog::Open(bool skipAnim) {
    EventDispatcher::TriggerEvent(OpenEvent(this));
    if (!Object().ActiveSelf()) Object().SetActive(true);
    if (skipAnim)
        OnOpenComplete();
    else
        transition_ = StartRoutine(AnimateOpen());
}

Platform::Routine BaseDialog::AnimateOpen() {
    co_await Platform::Wait::Seconds(0.01);
    OnOpenComplete();
}

void BaseDialog::OnOpenComplete() {
    openCompleted_ = true;
    AddEventListeners();
    EventDispatcher::TriggerEvent(OpenCompleteEvent(this));
}

void BaseDialog::Close(bool skipAnim) {
    // A second close (the player's close fading while code closes all) would repeat the close
    // events and the callback.
    if (closeStarted_) {
        Ostrel::Logging::OstrelLogger::Info("{0}.Close() - already closing; ignored", Object().Name());
        return;
    }
    closeStarted_ = true;
    // An opening still under way must not register the input handlers after this.
    if (transition_.IsRunning()) StopRoutine(transition_);
    RemoveEventListeners();
    // An inactive dialog runs no routine, so it finishes at once.
    if (skipAnim || !Object().ActiveInHierarchy())
        OnCloseComplete();
    else
        transition_ = StartRoutine(AnimateClose());
}

Platform::Routine BaseDialog::AnimateClose() {
    co_await Platform::Wait::Seconds(0.01);
    OnCloseComplete();
}

void BaseDialog::OnCloseComplete() {
    Object().SetActive(false);
    EventDispatcher::TriggerEvent(CloseCompleteEvent(this));
    if (CloseDialogCallback) {
        // Taken out first, so the callback runs once even if it closes things itself.
        DialogCallback callback = std::move(CloseDialogCallback);
        CloseDialogCallback = nullptr;
        callback();
    }
}

Platform::Routine BaseDialog::Fade(float start, float end) {
    float t = 0;
    while (t < fadeInOutTime) {
        if (auto* group = fadeGroup_.Get()) group->alpha = start + (end - start) * t / fadeInOutTime;
        t += Owner().DeltaTime();
        co_await Platform::Wait::NextFrame();
    }
    if (auto* group = fadeGroup_.Get()) group->alpha = end;
}
