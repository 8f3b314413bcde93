#pragma once
// Script commands for the event lobby's tiles:
//   eventlobby show [USERID]  asks the game hub for the player's event game lists and builds one
//                             tile per column of the first list, then prints what each shows
namespace Kestro {

void RegisterEventLobbyScriptCommands();

} // namespace Kestro
