#pragma once
// What the app knows about the device it runs on: the stand-in for the phone's package and build
// queries. Values come from a JSON settings file; a missing file or member keeps the default.
// Any thread may call these.
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

struct DeviceInfo {
    std::string packageName;
    std::string versionName;
    int versionCode = 0;
    std::string manufacturer;
    std::string deviceId; // the secure-settings id: 16 lower-case hex digits
    int totalMemoryMb = 0;
    int appMemoryMb = 0;  // memory allocated by the app
    std::string model;
    std::string operatingSystem;
    std::string platform; // the app's run-time platform: "Android" unless a device file says otherwise

    bool operator==(const DeviceInfo&) const = default;

    // Fixed texts for the app and device, this machine's memory and kernel, and a device id
    // derived from the machine id.
    static DeviceInfo Defaults();

    // Defaults overridden by the members of a JSON object: packageName, versionName, versionCode,
    // manufacturer, deviceId, totalMemoryMb, appMemoryMb, model, operatingSystem, platform. Unknown members
    // are ignored; a member of the wrong type, or text that is no JSON object, is logged and
    // leaves the defaults.
    static DeviceInfo FromJsonText(std::string_view text);
    // The same from a file; a missing file gives the defaults.
    static DeviceInfo LoadFile(const std::filesystem::path& file);

    // The device in use: the defaults until SetCurrent.
    static DeviceInfo Current();
    static void SetCurrent(DeviceInfo info);
};

} // namespace Platform
