#pragma once
// Script commands for the player's sound.
//   sound toggle      puts the sound on/off toggle in the lobby's top-left corner
//                     (tap it with `tap LobbyChrome/SoundToggle`)
//   sound channels    prints the seven channels (clip, muted) and the stored "settings.audio"
//   sound handoff     posts the daily bonus's hand-off, which starts the lobby music
namespace Kestro {

void RegisterSoundScriptCommands();

} // namespace Kestro
