/*
 * Joins the running app's own bundle id to a store address, amzn on Amazon and market elsewhere,
 * and hands it to the system.
 */
#include "ui/dialogs/AppStorePage.h"

#include "framework/core/AppInfo.h"
#include "platform/sdk/SystemBrowser.h"

namespace AppStorePage {

std::string Address() {
    const std::string package = Ostrel::Core::AppInfo::BundleId();
    if (Ostrel::Core::AppInfo::IsAmazonPlatform()) return "amzn://apps/android?p=" + package;
    return "market://details?id=" + package;
}

void Open() { Platform::Sdk::SystemBrowser::OpenURL(Address()); }

} // namespace AppStorePage
