#pragma once
// Static questions about the installed app and the device, answered by the platform's device
// information. Any thread may call these. Only the Amazon answer is kept: it is computed on
// first use and never changes for the life of the process.
#include <string>

namespace Ostrel::Core {

class AppInfo {
public:
    AppInfo() = delete;

    static constexpr const char* AmazonManufacturer = "Amazon";

    static std::string BundleId();
    static std::string Version();
    // The version code as decimal text.
    static std::string BuildVersion();
    static std::string DeviceUniqueIdentifier();
    // The device manufacturer equals "Amazon" ignoring case; asked of the platform once.
    static bool IsAmazonPlatform();

    // Forgets the kept Amazon answer, so a test can start from a fresh process state.
    static void ForgetCachedAnswersForTests();
};

} // namespace Ostrel::Core
