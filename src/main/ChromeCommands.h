#pragma once
// Script commands for the lobby's chrome, for the demo and manual checks:
//   chrome post KEY [on|off]   posts a chrome event where no poster exists yet (a game page
//                              opening, a sub-lobby, the vault, a news change, a sale)
//   chrome state               prints the corner button's states, the news row and the bars
//   chrome watch [off]         prints the navigation and interaction-block events as posted
namespace Kestro {

void RegisterChromeScriptCommands();

} // namespace Kestro
