#pragma once
// Script commands for the live socket, for the demo and manual checks:
//   socket connect HASH    connects to the game-hub server and prints every push that arrives
//   socket state           prints the connection state
//   socket disconnect      disconnects
namespace Kestro {

void RegisterSocketScriptCommands();

} // namespace Kestro
