#include <gtest/gtest.h>

#include "support/ScopedEnv.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/AppData.h"
#include "support/TempFolder.h"

namespace {

namespace AppData = Platform::AppData;

using TestSupport::ScopedEnv;

TEST(AppDataTest, DefaultFollowsXdgDataHomeOrHome) {
    TestSupport::TempFolder temp;
    ScopedEnv home("HOME", temp.Path().c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (temp.Path() / "xdg").c_str());
        EXPECT_EQ(AppData::DefaultPath(), temp.Path() / "xdg" / "kestro");
    }
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(AppData::DefaultPath(), temp.Path() / ".local" / "share" / "kestro");
    }
}

TEST(AppDataTest, SetPathIsUsedAndCreatedWhenMissing) {
    TestSupport::TempFolder temp;
    ScopedEnv home("HOME", temp.Path().c_str());
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);

    const auto chosen = temp.Path() / "given" / "nested";
    AppData::SetPath(chosen);
    EXPECT_EQ(AppData::Path(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    AppData::SetPath({});
    EXPECT_EQ(AppData::Path(), temp.Path() / ".local" / "share" / "kestro");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / ".local" / "share" / "kestro"));
}

} // namespace
