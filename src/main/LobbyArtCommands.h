#pragma once
// Script commands for the lobby art downloader of the lobby scene:
//   lobbyart run VERSION [THEME]  downloads every lobby art bundle of that version (and that
//                                 theme) and prints what each step did and what was applied
//   lobbyart show                 prints what the lobby art holds now
class DownloadAssetBundles;

namespace Kestro {

void RegisterLobbyArtScriptCommands();
// Puts the lobby art on the lobby scene: the manager with its banner and glow templates
// (hidden, as the lobby's event column copies from them) and the downloader.
DownloadAssetBundles* BuildLobbyArtScene();

} // namespace Kestro
