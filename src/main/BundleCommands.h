#pragma once
// Script commands for the content-bundle cache and the staged icon downloads:
//   bundles list                          the cache folder's bundle files with their sizes
//   bundles stages                        the stages' run counts, the current stage's count and
//                                         the icon records loaded so far
//   bundles wait initial|mainLobbyGames|remaining   waits until that stage has ended
namespace Kestro {

void RegisterBundleScriptCommands();

} // namespace Kestro
