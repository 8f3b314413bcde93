// Opening the sub-lobbies over the row and the analytics of the way back.
#include "analytics/BrindelAnalyticsManager.h"
#include "audio/AudioManager.h"
#include "events/lobby/SubmenuOpenedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/navigator/LobbyNavigator.h"
#include "lobby/navigator/SubLobbyLinks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::CasinoSubLobbyLink;
using Morrowgate::KestroCasino::FavoritesSubLobbyLink;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Ostrel::Logging::OstrelLogger;

namespace {

// Returns the first component that is a Link or derives from it, or null when the object has none.
template <class Link>
Link* FindLink(Platform::GameObject& object) {
    for (const auto& component : object.Components())
        if (auto* link = dynamic_cast<Link*>(component.get())) return link;
    return nullptr;
}

void LobbyScreenEvent(const std::string& name) {
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchLobbyScreenEvent(name);
}

void PlayClick() {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(AudioId::SFX_SUBLOBBY_CLICK);
}

} // namespace

// Returns a copy, so the result stays usable if a new answer replaces the lists. Lists without an
// Id are passed over, and the first match wins.
std::optional<LobbyNavigator::GamesLists> LobbyNavigator::SelectGamelistById(const std::string& id) const {
    for (const auto& list : gameLists)
        if (list.Id && *list.Id == id) return list;
    return std::nullopt;
}

// The list and the template are both checked before anything changes, so a failed attempt leaves
// currentLobby alone and causes no analytics, sound or event.
void LobbyNavigator::OpenSubLobby(const std::string& gameListId) {
    auto list = SelectGamelistById(gameListId);
    if (!list) {
        OstrelLogger::Warning("LobbyNavigator - no game list {0} in the navigation; nothing opens", gameListId);
        return;
    }
    if (!Owner().HasTemplate(subLobbyTemplate)) {
        OstrelLogger::Warning("LobbyNavigator - no sub-lobby template; {0} does not open", list->Type.value_or(""));
        return;
    }
    // Remembered for OnNavigationBackEvent, which reports the same name on the way back. A list
    // without a type is remembered as an empty name.
    currentLobby = list->Type.value_or("");
    LobbyScreenEvent(*currentLobby);
    PlayClick();
    auto* subLobby = Owner().Instantiate(subLobbyTemplate, &Object());
    if (auto* link = subLobby ? FindLink<CasinoSubLobbyLink>(*subLobby) : nullptr) {
        // Set ahead of Init so that the link already knows the icon state when it receives its
        // list.
        link->SetRemainingIconsLoaded(areRemainingIconsloaded);
        link->Init(*list);
    }
    // Sent even when no link was found on the new object, so listeners cannot take it as proof
    // that the list was filled.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SubmenuOpenedEvent());
}

// Follows the same order as OpenSubLobby, but under the fixed name "favorite" and without a list
// lookup. With no catalogue it still opens, with an empty list.
void LobbyNavigator::OpenFavoritesSubLobby() {
    if (!Owner().HasTemplate(favoritesSubLobbyTemplate)) {
        OstrelLogger::Warning("LobbyNavigator - no favourites sub-lobby template; it does not open");
        return;
    }
    currentLobby = "favorite";
    LobbyScreenEvent(*currentLobby);
    PlayClick();
    auto* subLobby = Owner().Instantiate(favoritesSubLobbyTemplate, &Object());
    if (auto* link = subLobby ? FindLink<FavoritesSubLobbyLink>(*subLobby) : nullptr) {
        auto* catalogue = GameDataManager::Instance();
        link->InitFavorites(catalogue ? catalogue->GetFavorites() : std::vector<GameDataManager::MachineRef>{});
    }
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SubmenuOpenedEvent());
}

// Reports the last sub-lobby opened, or an empty name if there was none; the name is not cleared
// here. An open vault holds back only the "game_closed" action, not the screen event.
void LobbyNavigator::OnNavigationBackEvent(const Ostrel::Events::IEvent&) {
    auto* analytics = BrindelAnalyticsManager::Instance();
    if (!analytics) return;
    analytics->DispatchLobbyScreenEvent(currentLobby.value_or(""));
    if (!vaultOpen) analytics->DispatchUIActionEvent("game_closed", "click", "-");
}
