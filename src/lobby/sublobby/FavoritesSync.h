#pragma once
// Sends the catalogue's whole favourites list to the server. The answer is not waited for: the
// local list stays the player's whatever the server says. Main thread only.
namespace Morrowgate::KestroCasino::FavoritesSync {

// False (logged) when there is no catalogue or no game service to send with.
bool Send();

} // namespace Morrowgate::KestroCasino::FavoritesSync
