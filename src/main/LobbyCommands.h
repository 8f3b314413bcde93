#pragma once
// Script commands that follow the client's own start, for the demo, the start benchmark and
// manual checks:
//   lobby await title [S]      waits until the title dialog has opened
//   lobby await buttons [S]    waits until the title dialog shows its login buttons
//   lobby await signed-in [S]  waits for the next sign-in the script has not waited for yet (one
//                              that ended before the wait counts)
//                              (S: time limit in seconds, default 20)
//   lobby watch                prints the start's events (configuration, sign-in attempts, session,
//                              socket, dialogs opened and closed, reloads) as they are posted
//   lobby watch off            stops printing them
//   process                    prints the process's processor time over all its threads, its
//                              resident memory and the time since the program started
namespace Kestro {

void RegisterLobbyScriptCommands();

} // namespace Kestro
