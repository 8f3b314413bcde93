/*
 * Takes a button through a countdown, a set of cache-clear events and a timed return to its first
 * look. A click starts one routine, which controls the caption, the sprite and the button's state
 * until ResetButton puts them back. The clearing is left to the events' listeners. Disabling the
 * component cuts the routine short at whichever wait it has reached.
 */
#include "app/CacheClear.h"

#include <string>

#include "app/CacheClearType.h"
#include "events/app/CacheClearAssetBundlesEvent.h"
#include "events/app/CacheClearEvent.h"
#include "events/app/CacheClearWebviewEvent.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "framework/events/EventDispatcher.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::EventDispatcher;

void CacheClear::OnClearCacheClicked() { StartRoutine(ForceCacheClear()); }

Platform::Routine CacheClear::ForceCacheClear() {
    // Blocks a second press, which would start another countdown writing to the same caption.
    if (auto* button = _button.Get()) button->interactable = false;
    for (int32_t timer = countdownTime; timer > 0; --timer) {
        SetCaption(std::to_string(timer) + "...");
        co_await Platform::Wait::Seconds(1);
    }
    SetCaption("");
    // The three clear events are posted before the lobby reload, so the reload is not requested
    // ahead of the clearing.
    EventDispatcher::TriggerEvent(CacheClearWebviewEvent(CacheClearType::MANUAL));
    EventDispatcher::TriggerEvent(CacheClearAssetBundlesEvent(CacheClearType::MANUAL));
    EventDispatcher::TriggerEvent(CacheClearEvent(CacheClearType::MANUAL));
    Platform::Device::Vibrate();
    EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(true));
    SetButtonImage(_clearSuccess);
    SetCaption(CACHE_CLEARED_TEXT);
    if (auto* button = _button.Get()) button->SetEnabled(false);
    co_await Platform::Wait::Seconds(5);
    ResetButton();
}

void CacheClear::ResetButton() {
    SetCaption(CLEAR_CACHE_TEXT);
    if (auto* button = _button.Get()) button->SetEnabled(true);
    SetButtonImage(_waitingToClear);
    if (auto* button = _button.Get()) button->interactable = true;
}

void CacheClear::OnDisabled() {
    // Stopped before the reset, so no later step can overwrite the restored caption. If this
    // happens during the countdown, no clear event has been posted yet.
    StopAllRoutines();
    ResetButton();
}

void CacheClear::SetCaption(const std::string& text) {
    if (auto* caption = _countdownText.Get()) caption->SetText(text);
}

void CacheClear::SetButtonImage(const Platform::UI::SpritePtr& sprite) {
    auto* button = _button.Get();
    if (!button) return;
    if (auto* image = button->GetComponent<Platform::UI::Image>()) image->SetSprite(sprite);
}

} // namespace Morrowgate::KestroCasino
