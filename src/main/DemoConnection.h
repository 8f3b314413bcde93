#pragma once
// Script commands for the connection supervisor, for the demo and manual checks:
//   connection connect HASH       gives the application object this session hash and connects
//                                 its supervisor's socket, waits until connected
//   connection drop               has the simulator drop the socket, as a lost network would
//   connection refuse N           has the simulator refuse the next N connections
//   connection allow              has the simulator accept connections again
//   connection state              prints the socket state, the overlay and the open dialogs
//   connection other-device       has the simulator end the session for another device
namespace Kestro {

void RegisterConnectionScriptCommands();

} // namespace Kestro
