#pragma once
// The lobby's test for a notched phone, by the device's model name (exact Apple model names; any
// other device answers false). The lobby controller's own device tests will answer through it.
// Any thread.
#include <string_view>

class LobbyDeviceTests {
public:
    static bool IsIphoneXAndUp();
    static bool IsIphoneXAndUp(std::string_view model);
};
