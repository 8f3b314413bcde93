/*
 * Shows the spotlighted games as a popup and closes it on either a game launch or its own button.
 * Init builds the tiles from the dialog data, starts the figures and subscribes to launch
 * requests. The button's press plays out before the base class closes the dialog, so a launch can
 * arrive in between, and both paths check IsClosing. OpenSpotlightDialog is the way in and returns
 * what the popup manager creates.
 */
#include "lobby/sublobby/SpotlightDialog.h"

#include <algorithm>

#include "analytics/BrindelAnalyticsManager.h"
#include "events/ui/PlayQueuedPopups.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/chrome/ChromeAnimation.h"
#include "lobby/sublobby/GameButton.h"
#include "lobby/sublobby/SpotlightGamesView.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/PopupManager.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

void SpotlightDialog::Init() {
    KBDialog::Init();
    CreateGameTiles();
    StartAnims();
    Listen(true);
}

// Close and Destroy both unsubscribe; the flag lets only the first of them reach the dispatcher.
void SpotlightDialog::Listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    const auto key = ToString(CasinoEventType::LOAD_GAME_REQUEST);
    if (on) EventDispatcher::AddListener(key, Callback(this, &SpotlightDialog::OnLoadGameRequest));
    else EventDispatcher::RemoveListener(key, Callback(this, &SpotlightDialog::OnLoadGameRequest));
}

void SpotlightDialog::CreateGameTiles() {
    const auto* data = GetDialogData<SpotlightDialogData>();
    if (data && !data->Machines.empty() && spotlightLobby) spotlightLobby->Init(data->Machines);
}

void SpotlightDialog::StartAnims() {
    ChromeAnimation::Play(fogUnder, IDLE, true, DEFAULTTRACK);
    // The idle loop is queued behind the one-shot transition, and only when that transition could
    // be played.
    for (auto* figure : {lights, title})
        if (ChromeAnimation::Play(figure, ANIM_ON, false, DEFAULTTRACK)) ChromeAnimation::Queue(figure, IDLE, true, DEFAULTTRACK);
}

void SpotlightDialog::OnLoadGameRequest(const Ostrel::Events::IEvent&) { Close(true); }

void SpotlightDialog::OnCloseButtonClicked() {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchUIActionEvent("spotlight_closed", "click", "-");
    auto press = ChromeAnimation::Play(closeButtonAnim, BACK_DEPRESS, false, DEFAULTTRACK);
    // Without the press animation there is nothing to wait for.
    if (!press) {
        KBDialog::OnCloseButtonClicked();
        return;
    }
    // The track can complete after the dialog is gone, hence the weak reference. The callback
    // names the base handler because the override would start the press again.
    Platform::Weak<SpotlightDialog> self(this);
    press->Complete.Add([self](Platform::UI::TrackEntry&) {
        if (auto* dialog = self.Get(); dialog && !dialog->IsClosing()) dialog->KBDialog::OnCloseButtonClicked();
    });
}

void SpotlightDialog::Close(bool) {
    // A launch while the close button's press plays must not post the queue twice.
    if (IsClosing()) return;
    KBDialog::Close(true);
    EventDispatcher::TriggerEvent(PlayQueuedPopups(0));
    Listen(false);
}

void SpotlightDialog::Destroy() {
    Listen(false);
    KBDialog::Destroy();
}

Platform::GameObject* OpenSpotlightDialog(std::shared_ptr<SpotlightDialogData> data) {
    auto* popups = PopupManager::Instance();
    if (!popups) return nullptr;
    const auto& entries = popups->DialogEntryList;
    if (std::none_of(entries.begin(), entries.end(), [](const PopupListEditor& e) { return e.Dialog == DialogName::SPOTLIGHT; })) {
        Ostrel::Logging::OstrelLogger::Warning("Spotlight - no spotlight dialog in this scene");
        return nullptr;
    }
    // Data from the caller is used as it stands, even with no machines in it; only a null pointer
    // makes the catalogue supply the list.
    if (!data) {
        data = std::make_shared<SpotlightDialogData>();
        if (auto* catalogue = GameDataManager::Instance()) data->Machines = catalogue->GetSpotlightMachines();
    }
    return popups->CreatePopup(DialogName::SPOTLIGHT, {.data = data, .skipAnim = true});
}

} // namespace Morrowgate::KestroCasino
