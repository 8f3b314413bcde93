#pragma once
// Script commands for the application object, for the demo and manual checks:
//   app config     fetches the server configuration as the lobby does at start, waits for it
//   app state      prints the session threshold, the session-expired routine and dialog, the
//                  input blocker and whether a configuration fetch is on its way
//   app profile    prints the player's name, level, coins and sessions (never the id)
namespace Kestro {

void RegisterAppScriptCommands();

} // namespace Kestro
