/*
 * Checks the application's unique key and its badge count. The fixture replaces the process-wide
 * LocalSettings with one in memory, so the key is made, stored and read back without touching the
 * real settings.
 */
#include "framework/core/FrameworkApp.h"

#include <gtest/gtest.h>

#include <regex>

#include "framework/core/Guid.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/sdk/LauncherBadge.h"
#include "platform/storage/MemoryLocalSettings.h"

namespace Ostrel::Core {
namespace {

class FrameworkAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<Platform::MemoryLocalSettings>();
        // The plain pointer must be taken before ownership moves to LocalSettings.
        settings = owned.get();
        previous = Platform::LocalSettings::SetCurrent(std::move(owned));
    }
    void TearDown() override { Platform::LocalSettings::SetCurrent(std::move(previous)); }
    Platform::MemoryLocalSettings* settings = nullptr;
    std::unique_ptr<Platform::LocalSettings> previous;
};

TEST_F(FrameworkAppTest, TheKeyIsMadeOnceFromTheFirstSeedAndSaved) {
    EXPECT_FALSE(FrameworkApp::HasUniqueAppKey());
    std::string first = FrameworkApp::GetUniqueAppKey(42);
    // A random (version 4) GUID in lower case, followed directly by the seed 42.
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}42")))
        << first;
    // A different seed is ignored once a key exists.
    EXPECT_EQ(FrameworkApp::GetUniqueAppKey(std::string("other")), first);
    EXPECT_TRUE(FrameworkApp::HasUniqueAppKey());
    // Drops whatever was set but not saved, so the key found next must have been saved.
    settings->DiscardUnsaved();
    EXPECT_EQ(settings->GetString("OstrelUniqueDeviceKey"), first);
}

TEST_F(FrameworkAppTest, GuidsDiffer) { EXPECT_NE(NewGuidText(), NewGuidText()); }

TEST_F(FrameworkAppTest, WithoutStoredSettingsTheKeyIsAFault) {
    Platform::LocalSettings::SetCurrent(nullptr);
    EXPECT_THROW(FrameworkApp::GetUniqueAppKey("s"), Exceptions::InvalidOperationException);
}

TEST_F(FrameworkAppTest, TheBadgeCountReachesTheLauncher) {
    FrameworkApp::SetBadgeCount(7);
    EXPECT_EQ(Platform::Sdk::LauncherBadge::Count(), 7);
}

} // namespace
} // namespace Ostrel::Core
