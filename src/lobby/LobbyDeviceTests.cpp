/*
 * Answers whether a device's model name stands in a fixed list by exact comparison, so a name the
 * list lacks gives false. The forms without a parameter, LobbyManager's included, pass the current
 * device's model on to the form that takes a name.
 */
#include "lobby/LobbyDeviceTests.h"

#include <algorithm>
#include <array>

#include "lobby/LobbyManager.h"
#include "platform/device/DeviceInfo.h"

namespace {
constexpr std::array<std::string_view, 18> kNotchedModels{
    "iPhone10,3", "iPhone10,6", "iPhone11,2", "iPhone11,4", "iPhone11,6", "iPhone11,8",
    "iPhone12,1", "iPhone12,3", "iPhone12,5", "iPhone12,8", "iPhone13,1", "iPhone13,2",
    "iPhone13,3", "iPhone13,4", "iPhone14,2", "iPhone14,3", "iPhone14,4", "iPhone14,5"};
} // namespace

bool LobbyDeviceTests::IsIphoneXAndUp(std::string_view model) {
    return std::find(kNotchedModels.begin(), kNotchedModels.end(), model) != kNotchedModels.end();
}

bool LobbyDeviceTests::IsIphoneXAndUp() { return IsIphoneXAndUp(Platform::DeviceInfo::Current().model); }

bool LobbyManager::IsIphoneXAndUp() { return LobbyDeviceTests::IsIphoneXAndUp(); }
