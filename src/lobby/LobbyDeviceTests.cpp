#include "lobby/LobbyManager.h"

#include "platform/device/DeviceInfo.h"

#include <algorithm>
#include <array>
#include <string_view>

bool LobbyManager::IsIphoneXAndUp() {
    static constexpr std::array<std::string_view, 18> kNotched = {
        "iPhone10,3", "iPhone10,6", "iPhone11,2", "iPhone11,4", "iPhone11,6", "iPhone11,8",
        "iPhone12,1", "iPhone12,3", "iPhone12,5", "iPhone12,8", "iPhone13,1", "iPhone13,2",
        "iPhone13,3", "iPhone13,4", "iPhone14,2", "iPhone14,3", "iPhone14,4", "iPhone14,5"};
    const std::string model = Platform::DeviceInfo::Current().model;
    return std::find(kNotched.begin(), kNotched.end(), model) != kNotched.end();
}
