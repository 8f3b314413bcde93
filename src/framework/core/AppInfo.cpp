/*
 * Answers come from the platform's current device information, read anew on each call except for
 * the Amazon check, which keeps its result in an atomic.
 */
#include "framework/core/AppInfo.h"

#include <atomic>

#include "framework/text/CaseInsensitive.h"
#include "platform/device/DeviceInfo.h"

namespace Ostrel::Core {
namespace {

// 0: not asked yet, 1: not Amazon, 2: Amazon.
std::atomic<int> g_amazon{0};

} // namespace

std::string AppInfo::BundleId() { return Platform::DeviceInfo::Current().packageName; }

std::string AppInfo::Version() { return Platform::DeviceInfo::Current().versionName; }

std::string AppInfo::BuildVersion() { return std::to_string(Platform::DeviceInfo::Current().versionCode); }

std::string AppInfo::DeviceUniqueIdentifier() { return Platform::DeviceInfo::Current().deviceId; }

bool AppInfo::IsAmazonPlatform() {
    int cached = g_amazon.load();
    if (cached != 0) return cached == 2;
    bool amazon = false;
    try {
        amazon = Text::CaseInsensitive::Equals(Platform::DeviceInfo::Current().manufacturer, AmazonManufacturer);
    } catch (...) {
        // A device that cannot say who made it is not an Amazon device.
        amazon = false;
    }
    int expected = 0;
    // Threads arriving together may each ask the platform, but the exchange succeeds only while
    // the value is still 0. The first result stays, and the reload below makes the others return
    // it too.
    g_amazon.compare_exchange_strong(expected, amazon ? 2 : 1);
    return g_amazon.load() == 2;
}

void AppInfo::ForgetCachedAnswersForTests() { g_amazon = 0; }

} // namespace Ostrel::Core
