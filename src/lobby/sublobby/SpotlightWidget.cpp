/*
 * Keeps the spotlight button's look in step with game updates, unlocks and popup openings. The new
 * or neutral state lives twice, in the stored status and in the three animation names, and
 * UpdateAnimationNames changes both together. It plays nothing itself, so the event handlers set
 * the names first and start the idle animation afterwards. Whether the button is active is a
 * separate matter, decided by SetActiveLook.
 */
#include "lobby/sublobby/SpotlightWidget.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/lobby/SpotlightGamesUnlockEvent.h"
#include "events/lobby/SpotlightGamesUpdatedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/catalogue/SpotlightAccessed.h"
#include "lobby/chrome/ChromeAnimation.h"
#include "lobby/sublobby/SpotlightDialog.h"
#include "platform/engine/Engine.h"
#include "platform/storage/LocalSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/PopupManager.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

void SpotlightWidget::OnCreated() {
    auto* settings = Platform::LocalSettings::Current();
    // With nothing stored the widget starts in the new state, and the call below writes that back.
    // The press handler reads the same key with the opposite default.
    const int status = settings ? settings->GetInt(SPOTLIGHT_PREFS_KEY, ENABLE_NEW_BANNER) : ENABLE_NEW_BANNER;
    UpdateAnimationNames(status == ENABLE_NEW_BANNER);
    AddListeners(true);
}

void SpotlightWidget::OnDestroyed() { AddListeners(false); }

void SpotlightWidget::AddListeners(bool add) {
    if (add == listening_) return;
    listening_ = add;
    // One table serves both directions, so each handler is removed under the key it was added
    // with.
    const std::pair<std::string_view, void (SpotlightWidget::*)(const Ostrel::Events::IEvent&)> rows[3] = {
        {ToString(BrindelEventType::SPOTLIGHT_GAMES_UNLOCKED), &SpotlightWidget::GamesUnlocked},
        {ToString(BrindelEventType::SPOTLIGHT_GAMES_UPDATED), &SpotlightWidget::GamesUpdated},
        {ToString(BrindelEventType::POPUP_OPEN), &SpotlightWidget::ClearNewState},
    };
    for (const auto& [key, handler] : rows) {
        if (add) EventDispatcher::AddListener(key, Callback(this, handler));
        else EventDispatcher::RemoveListener(key, Callback(this, handler));
    }
}

// Without settings the names still change, but the state is not kept for the next start.
void SpotlightWidget::UpdateAnimationNames(bool newGame) {
    if (auto* settings = Platform::LocalSettings::Current()) {
        settings->SetInt(SPOTLIGHT_PREFS_KEY, newGame ? ENABLE_NEW_BANNER : DISABLE_NEW_BANNER);
        settings->Save();
    }
    IDLE = newGame ? NEW_IDLE : NEUTRAL_IDLE;
    HOVER = newGame ? NEW_HOVER : NEUTRAL_HOVER;
    DEPRESS = newGame ? NEW_DEPRESS : NEUTRAL_DEPRESS;
}

bool SpotlightWidget::Interactable() const { return button && button->interactable; }

// Look and clickability change together. The hover handlers test the button's flag, so a
// deactivated widget keeps its deactivated animation while the pointer passes over it.
void SpotlightWidget::SetActiveLook(bool active) {
    ChromeAnimation::Play(skeleton, active ? IDLE : std::string(NEUTRAL_DEACTIVE), true, DEFAULT_TRACK);
    if (button) button->interactable = active;
}

void SpotlightWidget::GamesUpdated(const Ostrel::Events::IEvent& event) {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue || catalogue->GetSpotlightMachines().empty()) {
        SetActiveLook(false);
        return;
    }
    // The event can only switch the new state on. An update without a new game leaves an earlier,
    // still unseen one glowing.
    const auto* updated = dynamic_cast<const SpotlightGamesUpdatedEvent*>(&event);
    if (updated && updated->hasNewGame) UpdateAnimationNames(true);
    SetActiveLook(true);
}

void SpotlightWidget::GamesUnlocked(const Ostrel::Events::IEvent& event) {
    const auto* unlock = dynamic_cast<const SpotlightGamesUnlockEvent*>(&event);
    if (!unlock || unlock->spotlightUnlocks.empty()) {
        SetActiveLook(false);
        return;
    }
    // The ids are checked before the look is set because SetActiveLook plays whatever IDLE names
    // at that moment.
    for (const auto& id : unlock->spotlightUnlocks) CheckNewStatus(id);
    SetActiveLook(true);
}

void SpotlightWidget::CheckNewStatus(const std::string& gameId) {
    auto* app = App::Instance();
    auto* catalogue = GameDataManager::Instance();
    // Without a profile there is no level to compare with.
    if (!app || !app->UserInfo() || !catalogue) return;
    auto game = catalogue->GetGameInfoById(gameId);
    // A game counts as new only when its unlock level equals the player's level: at level 20, one
    // unlocked at 20 matches, while 15 and 25 do not. No match leaves the state alone.
    if (game && game->UnlockLevel == app->UserInfo()->XpLevel) UpdateAnimationNames(true);
}

void SpotlightWidget::ClearNewState(const Ostrel::Events::IEvent& event) {
    // POPUP_OPEN is shared by other dialogs, so they are filtered out here. Listening to it also
    // covers a spotlight opened without this button.
    const auto* open = dynamic_cast<const PopupManager::PopupOpenEvent*>(&event);
    if (!open || !open->dialog || open->dialog->GetDialogName() != DialogName::SPOTLIGHT) return;
    UpdateAnimationNames(false);
    // A UTC instant: the "new" marks must not move with the time zone.
    auto* engine = Platform::Engine::Current();
    SpotlightAccessed::Write(engine ? engine->UtcNow() : std::chrono::system_clock::now());
    ChromeAnimation::Play(skeleton, IDLE, true, DEFAULT_TRACK);
}

void SpotlightWidget::OnPointerEnter(const Platform::UI::PointerEventData&) {
    // Hover plays once without looping; leaving the widget brings back the idle loop.
    if (Interactable()) ChromeAnimation::Play(skeleton, HOVER, false, DEFAULT_TRACK);
}

void SpotlightWidget::OnPointerExit(const Platform::UI::PointerEventData&) {
    if (Interactable()) ChromeAnimation::Play(skeleton, IDLE, true, DEFAULT_TRACK);
}

void SpotlightWidget::OnSpotlightButtonPressed() {
    auto* settings = Platform::LocalSettings::Current();
    // The status is read before it is cleared below, so that analytics reports the look the player
    // pressed. The access time is not written here but in ClearNewState, once the popup's opening
    // is announced.
    const int status = settings ? settings->GetInt(SPOTLIGHT_PREFS_KEY, DISABLE_NEW_BANNER) : DISABLE_NEW_BANNER;
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchUIActionEvent("spotlight_widget_pressed", "click", status == ENABLE_NEW_BANNER ? "New" : "Light");
    UpdateAnimationNames(false);
    ChromeAnimation::Play(skeleton, IDLE, true, DEFAULT_TRACK);
    OpenSpotlightDialog();
}

} // namespace Morrowgate::KestroCasino
