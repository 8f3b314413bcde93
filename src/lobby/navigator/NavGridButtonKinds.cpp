/*
 * Supplies the tap actions of the sub-lobby, favourites and spotlight buttons, each posting an
 * event or opening a dialog. The lobby and favourites kinds bind their tap once in Init, after the
 * base has set the look, and leave coming-soon buttons without one. The spotlight instead follows
 * the catalogue: two events and Init lead to UpdateButton, which switches the button on or off and
 * binds the tap afresh. Listeners hold the button weakly, so a tap that arrives after its
 * destruction does nothing.
 */
#include "lobby/navigator/NavGridButtonKinds.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "events/lobby/OpenFavoritesEvent.h"
#include "events/lobby/OpenGameListEvent.h"
#include <algorithm>

#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/SpotlightDialogData.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/PopupManager.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

// Reports a click on the named element; without an analytics manager the report is dropped and the
// tap goes on.
void UIAction(const std::string& element) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchUIActionEvent(element, "click", "-");
}

} // namespace

void NavGridButtonLobby::Init(const NavigationButton& navButton) {
    NavGridButton::Init(navButton);
    // For a coming-soon button the base has already removed the listeners and switched off
    // interaction, so no action is bound.
    if (navButton.comingSoon || !button) return;
    Platform::Weak<NavGridButtonLobby> self(this);
    // The record is copied into the listener, which therefore does not depend on the caller's
    // reference after Init returns.
    button->AddListener([self, navButton] {
        if (auto* lobby = self.Get()) lobby->LobbyButtonClicked(navButton);
    });
}

void NavGridButtonLobby::LobbyButtonClicked(const NavigationButton& navButton) {
    // A button without an item posts an empty list name rather than ignoring the tap.
    EventDispatcher::TriggerEvent(OpenGameListEvent(navButton.item.value_or("")));
}

std::string NavGridButtonLobby::Describe() const {
    auto* catalogue = GameDataManager::Instance();
    auto type = catalogue ? catalogue->GetLobbyType(Source().item.value_or("")) : CommonValues::LobbyType::notapplicable;
    return "lobby button " + std::string(CommonValues::ToString(type)) + (IsComingSoon() ? " coming soon" : "");
}

void NavGridButtonFavorites::Init(const NavigationButton& navButton) {
    NavGridButton::Init(navButton);
    if (navButton.comingSoon || !button) return;
    Platform::Weak<NavGridButtonFavorites> self(this);
    button->AddListener([self, navButton] {
        if (auto* favorites = self.Get()) favorites->FavoritesButtonClicked(navButton);
    });
}

void NavGridButtonFavorites::FavoritesButtonClicked(const NavigationButton&) {
    UIAction("favorites_button_pressed");
    EventDispatcher::TriggerEvent(OpenFavoritesEvent());
}

// Listens from creation, so an event can reach UpdateButton before Init has run.
void NavGridSpotlight::OnCreated() {
    EventDispatcher::AddListener("SPOTLIGHT_GAMES_UNLOCKED", Callback(this, &NavGridSpotlight::OnSpotlightChanged));
    EventDispatcher::AddListener("SPOTLIGHT_GAMES_UPDATED", Callback(this, &NavGridSpotlight::OnSpotlightChanged));
}

void NavGridSpotlight::OnDestroyed() {
    // Event names and callbacks must match those of OnCreated exactly; a registration left behind
    // would keep pointing at a destroyed button.
    EventDispatcher::RemoveListener("SPOTLIGHT_GAMES_UNLOCKED", Callback(this, &NavGridSpotlight::OnSpotlightChanged));
    EventDispatcher::RemoveListener("SPOTLIGHT_GAMES_UPDATED", Callback(this, &NavGridSpotlight::OnSpotlightChanged));
}

void NavGridSpotlight::OnSpotlightChanged(const Ostrel::Events::IEvent&) { UpdateButton(); }

void NavGridSpotlight::Init(const NavigationButton& navButton) {
    NavGridButton::Init(navButton);
    // The flag holds back only this first update. A later spotlight event calls UpdateButton
    // without looking at it, so a coming-soon button becomes active once the spotlight has games.
    if (!navButton.comingSoon) UpdateButton();
}

void NavGridSpotlight::UpdateButton() {
    // Looked up here as well as in the base Init, because a spotlight event may come first.
    if (!button) button = Object().GetComponent<Platform::UI::Button>();
    if (!skeletonAnimation) skeletonAnimation = Object().GetComponent<Platform::UI::SkeletonAnimation>();
    auto* catalogue = GameDataManager::Instance();
    // A missing catalogue counts as an empty spotlight and makes the button inactive.
    const bool hasGames = catalogue && !catalogue->GetSpotlightMachines().empty();
    if (hasGames) {
        Show(comingSoonImage, false);
        if (button) {
            // One tap action however often the spotlight changes.
            button->RemoveAllListeners();
            Platform::Weak<NavGridSpotlight> self(this);
            button->AddListener([self] {
                // Source is read at the tap, so the listener needs no copy of the record.
                if (auto* spotlight = self.Get()) spotlight->LobbyButtonClicked(spotlight->Source());
            });
            button->interactable = true;
        }
        // This name is "Idle", not the base's IDLE constant. If the figure lacks it, Play returns
        // false and the previous animation stays.
        Play(skeletonAnimation, "Idle", true);
    } else {
        if (button) {
            button->interactable = false;
            button->RemoveAllListeners();
        }
        Play(skeletonAnimation, INACTIVE, false);
    }
}

void NavGridSpotlight::LobbyButtonClicked(const NavigationButton&) {
    // Reported before the checks below, so a tap is counted even when no dialog can open.
    UIAction("spotlight_button_pressed");
    auto* popups = PopupManager::Instance();
    auto* catalogue = GameDataManager::Instance();
    if (!popups) return;
    // The spotlight dialog may not be part of this scene; a tap then opens nothing.
    const auto& entries = popups->DialogEntryList;
    if (std::none_of(entries.begin(), entries.end(), [](const PopupListEditor& e) { return e.Dialog == DialogName::SPOTLIGHT; })) {
        Ostrel::Logging::OstrelLogger::Warning("NavGridSpotlight - no spotlight dialog in this scene");
        return;
    }
    auto data = std::make_shared<SpotlightDialogData>();
    // The machines are read at the tap, so the dialog shows the spotlight of that moment rather
    // than that of the last UpdateButton. Without a catalogue the dialog opens with the list its
    // data starts with.
    if (catalogue) data->Machines = catalogue->GetSpotlightMachines();
    popups->CreatePopup(DialogName::SPOTLIGHT, {.data = data, .skipAnim = true});
}

std::string NavGridSpotlight::Describe() const {
    // A missing button component is described as inactive too.
    return std::string("spotlight button") + (button && button->interactable ? "" : " inactive");
}

} // namespace Morrowgate::KestroCasino
