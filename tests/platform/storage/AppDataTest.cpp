/*
 * Checks how the app data folder is chosen, created and judged usable. The chosen path and the
 * environment are shared by the whole process, so tests that set a path end by setting an empty
 * one, and changes to variables are held in scoped objects. The tests of the default point HOME
 * into a temporary folder, which keeps them out of the real home folder.
 */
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
    // A missing, an empty and a relative value all count as no setting, so the folder under HOME
    // is used.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv env("XDG_DATA_HOME", xdg);
        EXPECT_EQ(AppData::DefaultPath(), temp.Path() / ".local" / "share" / "kestro");
    }
}

TEST(AppDataTest, SetPathIsUsedAndCreatedWhenMissing) {
    TestSupport::TempFolder temp;
    ScopedEnv home("HOME", temp.Path().c_str());
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);

    // Two levels are missing, so creating only the last one would fail.
    const auto chosen = temp.Path() / "given" / "nested";
    AppData::SetPath(chosen);
    EXPECT_EQ(AppData::Path(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    // An empty path means the default again, worked out from the HOME set above, and that folder
    // is created too.
    AppData::SetPath({});
    EXPECT_EQ(AppData::Path(), temp.Path() / ".local" / "share" / "kestro");
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / ".local" / "share" / "kestro"));
}

TEST(AppDataTest, EnsureUsableSaysWhyAFolderCannotServeWithoutLogging) {
    TestSupport::TempFolder temp;
    // A regular file can neither serve as the folder nor hold one below it.
    const auto file = temp.Write("a-file", "x");
    struct Case {
        std::filesystem::path folder;
        bool usable;
        const char* why;
    };
    const Case cases[] = {
        {temp.Path() / "new" / "nested", true, ""},
        {file, false, "cannot be made"},
        {file / "below", false, "cannot be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        AppData::SetPath(c.folder);
        std::string error;
        EXPECT_EQ(AppData::EnsureUsable(error), c.usable);
        // For the usable case the expected text is empty, which is found in any string, so this
        // check only bites for the two refusals.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        if (!c.usable) EXPECT_NE(error.find(c.folder.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_directory(temp.Path() / "new" / "nested"));
    AppData::SetPath({});
}

} // namespace
