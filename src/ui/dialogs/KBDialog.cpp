/*
 * Ties a popup's buttons, scrim and sounds to the base dialog's life cycle. A click reaches a
 * virtual handler with the button's index, and a listener id is kept for each button slot so that
 * it can be removed again. The animated steps fade, raise this dialog's signal and then make the
 * complete call, so subscribers run before the dialog counts as fully open or closed.
 */
#include "ui/dialogs/KBDialog.h"

#include "audio/AudioManager.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"

using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::AudioManager;

namespace {
void Play(AudioId id) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(id);
}
} // namespace

void KBDialog::Destroy() {
    BaseDialog::Destroy();
    scrimTemplate_.clear();
    if (auto* scrim = scrim_.Get()) Platform::GameObject::Destroy(scrim);
    scrim_.Reset();
}

void KBDialog::AddEventListeners() {
    BaseDialog::AddEventListeners();
    // Drops the button listeners of an earlier call; otherwise a repeated call would make one
    // click run its handler twice.
    RemoveEventListeners();
    if (closeButton) closeListener_ = closeButton->AddListener([this] { OnCloseButtonClicked(); });
    for (size_t i = 0; i < actionButtons.size(); ++i) {
        // An empty slot still stores 0, which keeps ids and buttons aligned: with no button at
        // index 1, the id of button 2 stays at index 2.
        Platform::UI::ListenerId id = 0;
        if (auto* button = actionButtons[i]) {
            int index = static_cast<int>(i);
            id = button->AddListener([this, index] { OnActionButtonClicked(index); });
        }
        actionListeners_.push_back(id);
    }
}

void KBDialog::RemoveEventListeners() {
    BaseDialog::RemoveEventListeners();
    if (closeButton && closeListener_) closeButton->RemoveListener(closeListener_);
    closeListener_ = 0;
    // Both sizes are checked because the public button list may have changed since the listeners
    // were added.
    for (size_t i = 0; i < actionListeners_.size() && i < actionButtons.size(); ++i)
        if (actionButtons[i] && actionListeners_[i]) actionButtons[i]->RemoveListener(actionListeners_[i]);
    actionListeners_.clear();
}

void KBDialog::Open(bool skipAnim) {
    // Plays even when the animation is skipped, so a silent dialog must clear the flag before
    // Open.
    if (isOpenSfxEnabled) PlayOpenSfx();
    BaseDialog::Open(skipAnim);
}

Platform::Routine KBDialog::AnimateOpen() {
    co_await Fade(0, 1);
    if (OnOpenThisDialog.HasSubscribers()) OnOpenThisDialog.Raise(this);
    OnOpenComplete();
}

Platform::Routine KBDialog::AnimateClose() {
    co_await Fade(1, 0);
    if (OnCloseThisDialog.HasSubscribers()) OnCloseThisDialog.Raise(this);
    OnCloseComplete();
}

void KBDialog::PlayOpenSfx() { Play(AudioId::SFX_DIALOG_OPEN); }

void KBDialog::OnCloseButtonClicked() {
    Play(AudioId::SFX_DIALOG_CLOSE_CLICK);
    Close(false);
}

void KBDialog::OnActionButtonClicked(int) {}

void KBDialog::SetScrimTemplate(const std::string& scrimTemplate) {
    scrimTemplate_ = scrimTemplate;
    // A dialog that is not modal, or an empty template, gets no scrim, and GetScrim then returns
    // null.
    if (!isModal || scrimTemplate.empty()) return;
    Platform::GameObject* copy = Owner().Instantiate(scrimTemplate, &Object());
    copy->Transform().rotation = Object().Transform().rotation;
    // The first child lies behind the dialog's other content.
    copy->SetAsFirstSibling();
    scrim_ = copy;
}

Platform::GameObject* KBDialog::GetScrim() const { return scrim_.Get(); }

Platform::UI::Button* KBDialog::GetButton(int buttonIndex) const {
    if (buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= actionButtons.size()) {
        throw Ostrel::Exceptions::ArgumentException(
            Object().Name() + " dialog contains buttons [0 through " + std::to_string(static_cast<int>(actionButtons.size()) - 1) +
            ".  Missing button at index [" + std::to_string(buttonIndex) + "]");
    }
    // Can be null even for a valid index, because slots may be empty.
    return actionButtons[static_cast<size_t>(buttonIndex)];
}

void KBDialog::DisableAllButtons() { SetAllButtonsEnabled(false); }
void KBDialog::EnableAllButtons() { SetAllButtonsEnabled(true); }

void KBDialog::SetAllButtonsEnabled(bool enabled) {
    for (auto* button : actionButtons)
        if (button) button->SetEnabled(enabled);
    if (closeButton) closeButton->SetEnabled(enabled);
}

void KBDialog::LogUnhandledButton(int buttonIndex) const {
    Ostrel::Logging::OstrelLogger::Warning(Object().Name() +
                                           ".OnActionButtonClicked() WARNING - unhandled button press for buttonIndex:" +
                                           std::to_string(buttonIndex));
}
