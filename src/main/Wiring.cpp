#include "main/Wiring.h"

#include <filesystem>

#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/storage/AppData.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/SqliteLocalSettings.h"

namespace Kestro {

bool SetUpClient(Platform::Engine& engine, const ProgramOptions& options, std::string& error) {
    (void)error;
    if (!options.dataDir.empty()) Platform::AppData::SetPath(options.dataDir);
    Platform::LocalSettings::SetCurrent(Platform::SqliteLocalSettings::OpenDefault());
    // A device description beside the data lets a run pose as another device.
    auto deviceFile = Platform::AppData::Path() / "device.json";
    if (std::filesystem::exists(deviceFile)) Platform::DeviceInfo::SetCurrent(Platform::DeviceInfo::LoadFile(deviceFile));

    engine.RegisterScene(0, "Boot", [] { Platform::GameObject::Create("BootScene"); });
    engine.LoadScene(0);
    return true;
}

void ShutDownClient(Platform::Engine& engine) {
    (void)engine;
    // Stored settings are written on quit, as the platform does.
    if (auto* settings = Platform::LocalSettings::Current()) settings->Save();
}

} // namespace Kestro
