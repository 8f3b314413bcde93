#include "lobby/sublobby/FavoritesHelpDialog.h"

#include "audio/AudioManager.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "events/lobby/ResetNavButtonWidgetStack.h"
#include "framework/events/EventDispatcher.h"
#include "platform/ui/Text.h"

namespace Morrowgate::KestroCasino {

namespace {

void Play(AudioId id) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(id);
}

} // namespace

void FavoritesHelpDialog::Open(bool skipAnim) {
    Play(AudioId::SFX_DIALOG_OPEN);
    if (middleText) middleText->SetText(MIDDLE_TEXT);
    KBDialog::Open(skipAnim);
}

void FavoritesHelpDialog::OnCloseButtonClicked() {
    Play(AudioId::SFX_CLICK);
    const auto* data = GetDialogData<FavoritesHelpDialogData>();
    if (data && data->isFavoritesEmpty) {
        // The empty strip closes and the main row returns. No page closed, so no WEBVIEW_CLOSED:
        // the corner button starts over instead, as on any other road home.
        Ostrel::Events::EventDispatcher::TriggerEvent(NavigationHomeEvent());
        Ostrel::Events::EventDispatcher::TriggerEvent(ResetNavButtonWidgetStack());
    }
    Close(false);
}

} // namespace Morrowgate::KestroCasino
