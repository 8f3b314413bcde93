#pragma once
namespace Kestro {
// "hold PATH S" and "drag PATH X Y S": a player's press-and-hold and drag, on game time.
void RegisterGestureScriptCommands();
} // namespace Kestro
