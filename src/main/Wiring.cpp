#include "main/Wiring.h"

#include "framework/core/BootScene.h"
#include "framework/core/OstrelManager.h"
#include "platform/engine/Engine.h"

namespace Kestro {

bool SetUpClient(Platform::Engine& engine, const ProgramOptions& options, std::string& error) {
    (void)error;
    engine.RegisterScene(0, "Boot", [configFile = options.configFile] {
        Platform::GameObject::Create("OstrelManager")->AddComponent<Ostrel::Core::OstrelManager>();
        auto* object = Platform::GameObject::Create("BootScene");
        auto* visuals = Platform::GameObject::Create("BootVisuals", object);
        auto* boot = object->AddComponent<Ostrel::Core::BootScene>();
        boot->bootVisuals = visuals;
        boot->configFile = configFile;
    });
    engine.RegisterScene(1, "Lobby", [] {});
    engine.LoadScene(0);
    return true;
}

void ShutDownClient(Platform::Engine& engine) { (void)engine; }

int ClientExitCode(const Platform::Engine& engine) {
    auto* boot = engine.FindFirst<Ostrel::Core::BootScene>();
    return boot && boot->Failed() ? 1 : 0;
}

} // namespace Kestro
