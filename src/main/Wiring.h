#pragma once
// Puts the real platform parts in place and registers the client's scenes.
#include <string>

#include "main/ProgramOptions.h"

namespace Platform {
class Engine;
}

namespace Kestro {

// Script commands of the client's areas; before any script is parsed.
void RegisterScriptCommands();

// Scene 0 (boot: the framework root and the boot controller) loads first; scene 1 is the lobby.
// False with a reason when the client cannot start.
bool SetUpClient(Platform::Engine& engine, const ProgramOptions& options, std::string& error);
void ShutDownClient(Platform::Engine& engine);

// The program's exit code after its frames: 1 when the boot stopped, else 0.
int ClientExitCode(const Platform::Engine& engine);

} // namespace Kestro
