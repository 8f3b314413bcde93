#pragma once
// Script commands for the game catalogue, for the demo and manual checks:
//   catalogue load [HASH] makes the catalogue, fetches the navigation (with the signed-in
//                         session, or the given one) and takes it in as the lobby's navigator
//                         does, then prints a summary
//   catalogue show        prints the summary again (favourites, spotlight, unlocked games)
namespace Kestro {

void RegisterCatalogueScriptCommands();

} // namespace Kestro
