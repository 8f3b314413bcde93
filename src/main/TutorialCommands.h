#pragma once
// Script commands of the lobby tutorial, for the demo and manual checks:
//   tutorial await art [S]   waits until the tutorial's bundles have been tried (S: time limit in
//                            seconds, default 20) and prints what each gave
//   tutorial status          prints whether this player still needs the tutorial, whether its art
//                            is in and how many pages it has
//   tutorial check [S]       waits for this player's data (S as above), then opens the tutorial
//                            when the player has not seen it and its art is in
//   tutorial next|skip|slots presses that button of the open tutorial and prints the page shown
namespace Kestro {

void RegisterTutorialScriptCommands();

} // namespace Kestro
