#pragma once
// The "game" script commands, to play a catalogue game's page in the real browser:
//   game launch NAME|ID  launches the game (an id as a lobby tap does, a name by name) and waits
//                      for the page's ready message
//   game batches       prints the batches the page sent since the last time
//   game received      prints what the app sent the page, as the page recorded it
//   game mute|unmute   changes the sound setting as the settings toggle does
//   game back          returns to the lobby (the page is destroyed)
// The game host lives in the lobby scene; the page runs in the process's one browser. Main thread only.
namespace Platform {
class GameObject;
}

namespace Kestro {

void RegisterGameScriptCommands();
// The lobby scene's web game host with its container, backdrop and spinner.
void BuildGameHost();

} // namespace Kestro
