#pragma once
// The controller of the boot scene (index 0). On its first frame it hides the boot visuals,
// loads the configuration asset "OstrelConfig", initialises the framework root with it and
// loads the lobby scene (index 1). When the asset is missing or unreadable, or the root cannot
// be initialised, it logs one error, asks the engine to quit and reports the failure.
// Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"

namespace Ostrel::Core {

class BootScene : public Platform::Component {
public:
    static constexpr const char* ConfigAssetName = "OstrelConfig";
    static constexpr int LobbySceneIndex = 1;

    // The parent of the boot visuals, switched off at start.
    Platform::Weak<Platform::GameObject> bootVisuals;
    // A configuration file that replaces the built-in asset (a deployment's own); empty for none.
    std::string configFile;

    bool Failed() const { return !failure_.empty(); }
    const std::string& FailureReason() const { return failure_; }

protected:
    void OnSceneStart() override;

private:
    void OnStarted();
    std::string LoadConfigText();
    void Stop(const std::string& reason);

    std::string failure_;
};

} // namespace Ostrel::Core
