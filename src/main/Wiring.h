#pragma once
// Puts the real platform parts in place and registers the client's scenes.
#include <string>

#include "main/ProgramOptions.h"

namespace Platform {
class Engine;
}

namespace Kestro {

// The boot scene is index 0 and loads first. False with a reason when the client cannot start.
bool SetUpClient(Platform::Engine& engine, const ProgramOptions& options, std::string& error);
void ShutDownClient(Platform::Engine& engine);

} // namespace Kestro
