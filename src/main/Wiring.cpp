#include "main/Wiring.h"

#include "platform/engine/Engine.h"

namespace Kestro {

bool SetUpClient(Platform::Engine& engine, const ProgramOptions& options, std::string& error) {
    (void)options;
    (void)error;
    engine.RegisterScene(0, "Boot", [] { Platform::GameObject::Create("BootScene"); });
    engine.LoadScene(0);
    return true;
}

void ShutDownClient(Platform::Engine& engine) { (void)engine; }

} // namespace Kestro
