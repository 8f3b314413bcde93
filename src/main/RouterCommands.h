#pragma once
// Script commands for the deep-link router:
//   link URL     the platform activates the link, as when the player opens it; from then on the
//                router's steps (what it queued, ran, refused) are printed as they happen
//   link state   whether links may run now, and how many wait
namespace Kestro {

void RegisterRouterScriptCommands();

} // namespace Kestro
