#pragma once
// Script commands that reach the game-hub server, for the demo and manual checks:
//   request GET /config/group/all     prints the status and the answer
//   config                            fetches the configuration groups and prints each group's state
namespace Kestro {

void RegisterServerScriptCommands();

} // namespace Kestro
