/*
 * Keeps the player's favourites as shared references to catalogue entries. A server reply replaces
 * the whole list, while adding and removing change one entry at a time; these announce a change by
 * event, and setting a local list does not. Null entries are kept out on each way in, so the other
 * methods read the entries without checking.
 */
#include "lobby/catalogue/GameDataManager.h"

#include <algorithm>

#include "events/lobby/ToggleFavoritesEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"

using Morrowgate::KestroCasino::ToggleFavoritesEvent;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

bool GameDataManager::IsFavorite(const std::string& gameId) const {
    return std::any_of(favoriteGames_.begin(), favoriteGames_.end(),
                       [&](const MachineRef& favorite) { return favorite->GameId == gameId; });
}

std::vector<std::string> GameDataManager::GetFavoritesGameIds() const {
    std::vector<std::string> ids;
    ids.reserve(favoriteGames_.size());
    for (const auto& favorite : favoriteGames_) ids.push_back(favorite->GameId.value_or(""));
    return ids;
}

// The cap is just reported here; AddToFavorites does not check it, so callers ask first.
bool GameDataManager::FavoritesMaxReached() const {
    return static_cast<int64_t>(favoriteGames_.size()) >= maxFavoriteGamesAllowed_;
}

void GameDataManager::SetFavorites(const std::optional<Favorite>& favorite) {
    if (!favorite) {
        OstrelLogger::Warning("GameDataManager.SetFavorites() - the reply carried no favourites; they stay as they were");
        return;
    }
    maxFavoriteGamesAllowed_ = favorite->maxFavGames;
    // A reply without a list still updates the cap but leaves the favourites alone.
    if (!favorite->games) return;
    std::vector<MachineRef> favorites;
    // Ids missing from the current game lists are dropped.
    for (const auto& gameId : *favorite->games)
        if (auto entry = GetMachineById(gameId)) favorites.push_back(std::move(entry));
    // The newest stand last; a cap below zero keeps none.
    const auto cap = static_cast<int64_t>(std::max(maxFavoriteGamesAllowed_, 0));
    // Cuts from the front: with five favourites and a cap of three, the first two go.
    if (static_cast<int64_t>(favorites.size()) > cap)
        favorites.erase(favorites.begin(), favorites.end() - cap);
    favoriteGames_ = std::move(favorites);
    EventDispatcher::TriggerEvent(ToggleFavoritesEvent());
}

void GameDataManager::AddToFavorites(const MachineRef& entry) {
    if (!entry || !entry->GameId) return;
    if (IsFavorite(*entry->GameId)) return;
    favoriteGames_.push_back(entry);
    EventDispatcher::TriggerEvent(ToggleFavoritesEvent());
}

void GameDataManager::RemoveFromFavorites(const MachineRef& entry) {
    if (!entry || !entry->GameId) return;
    // Raises the event just when an entry was really removed.
    auto removed = std::erase_if(favoriteGames_, [&](const MachineRef& f) { return f->GameId == entry->GameId; });
    if (removed > 0) EventDispatcher::TriggerEvent(ToggleFavoritesEvent());
}

void GameDataManager::SetLocalFavorites(std::vector<MachineRef> entries) {
    std::erase(entries, nullptr);
    favoriteGames_ = std::move(entries);
}
