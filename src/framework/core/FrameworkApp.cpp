/*
 * Sets the launcher badge and keeps a per-install key in the stored settings. The key functions
 * reach the store through Settings(), which throws when none is installed.
 */
#include "framework/core/FrameworkApp.h"

#include "framework/core/Guid.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/sdk/LauncherBadge.h"
#include "platform/storage/LocalSettings.h"

namespace Ostrel::Core {
namespace {

Platform::LocalSettings& Settings() {
    auto* settings = Platform::LocalSettings::Current();
    if (!settings) throw Exceptions::InvalidOperationException("No stored settings are installed.");
    return *settings;
}

} // namespace

void FrameworkApp::SetBadgeCount(int count) { (void)Platform::Sdk::LauncherBadge::ApplyCount(count); }

std::string FrameworkApp::GetUniqueAppKeyWithSeedText(const std::string& seedText) {
    auto& settings = Settings();
    if (!settings.HasKey(OSTREL_APP_KEY)) {
        settings.SetString(OSTREL_APP_KEY, NewGuidText() + seedText);
        // Saved as soon as it is made, because the key must be the same on later runs.
        settings.Save();
    }
    // Both the first and later calls answer from the store.
    return settings.GetString(OSTREL_APP_KEY);
}

bool FrameworkApp::HasUniqueAppKey() { return Settings().HasKey(OSTREL_APP_KEY); }

} // namespace Ostrel::Core
