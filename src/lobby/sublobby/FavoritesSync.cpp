/*
 * Builds one request from the account hash and the catalogue's favourite ids and hands it to the
 * navigation service, after checking that both ends exist.
 */
#include "lobby/sublobby/FavoritesSync.h"

#include "app/App.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/catalogue/GameDataManager.h"
#include "server/api/NavigationAPI.h"

namespace Morrowgate::KestroCasino::FavoritesSync {

using Ostrel::Logging::OstrelLogger;
using NavigationAPI = Ostrel::GameHub::GameService::NavigationAPI;

bool Send() {
    auto* app = App::Instance();
    auto* catalogue = GameDataManager::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (!catalogue || !service || !service->Navigation) {
        OstrelLogger::Warning("FavoritesSync - no catalogue or game service; the favourites are not sent");
        return false;
    }
    NavigationAPI::FavoriteGamesRequest request;
    request.hash = app->AuthHash();
    request.games = catalogue->GetFavoritesGameIds();
    // True means only that the request was handed over. Neither callback captures anything, so a
    // late answer depends on no object of the caller; a refusal just leaves a log line.
    service->Navigation->UpdateFavorites(
        request, [](const auto&, const auto&) {},
        [](const auto&, const std::string& message) {
            OstrelLogger::Log("FavoritesSync", "the server did not take the favourites: {0}", message);
        });
    return true;
}

} // namespace Morrowgate::KestroCasino::FavoritesSync
