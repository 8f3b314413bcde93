/*
 * Boot runs as one sequence in OnStarted, whose configuration and root steps report trouble by
 * throwing. The single catch there passes the reason to Stop and returns, so the lobby is loaded
 * only after Initialize has come back normally.
 */
#include "framework/core/BootScene.h"

#include "framework/core/Config.h"
#include "framework/core/OstrelManager.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "platform/storage/TextFile.h"

namespace Ostrel::Core {
namespace {

// The reason of a failed boot; the messages of the asset reader never quote the asset's values.
class BootFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

void BootScene::OnSceneStart() { OnStarted(); }

void BootScene::OnStarted() {
    // The visuals are optional: an unset or expired reference is skipped.
    if (auto* visuals = bootVisuals.Get()) visuals->SetActive(false);
    try {
        Config config = Config::FromJsonText(LoadConfigText());
        auto* root = OstrelManager::Instance();
        if (!root) throw BootFailure("no framework root exists");
        root->Initialize(config);
    } catch (const std::exception& e) {
        Stop(e.what());
        return;
    }
    Owner().LoadScene(LobbySceneIndex);
}

std::string BootScene::LoadConfigText() {
    // A named file has no fallback: if it cannot be read, boot fails and the built-in asset is not
    // tried.
    if (!configFile.empty()) {
        auto text = Platform::ReadTextFile(configFile);
        if (!text) throw BootFailure("configuration file " + configFile + " cannot be read");
        return std::move(*text);
    }
    auto text = Platform::Resources::LoadText(ConfigAssetName);
    if (!text)
        throw BootFailure(std::string("configuration asset ") + ConfigAssetName + " not found in " +
                          Platform::Resources::Root().string());
    return *text;
}

void BootScene::Stop(const std::string& reason) {
    // Failed() only tests this text for emptiness, so a failure shows there only if the reason is
    // not empty.
    failure_ = reason;
    Platform::Log::Error("Boot stopped: " + reason);
    Owner().Quit();
}

} // namespace Ostrel::Core
