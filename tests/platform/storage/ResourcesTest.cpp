/*
 * Checks how text resources are found by name below a root folder: the exact name first, then with
 * .json, then with .txt. SetUp writes a small tree with deliberate name clashes and makes it the
 * root, which is shared by the process, so TearDown clears it. A name that is merely absent gives
 * nothing and logs nothing, while one that would leave the folder is refused with a warning.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/log/Log.h"
#include "platform/storage/Resources.h"
#include "support/TempFolder.h"

namespace {

namespace Resources = Platform::Resources;
using Platform::Log::Capture;
using Platform::Log::Level;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These two lie beside the root, with and without an extension, so a name that climbed out
        // would find something to load.
        temp.Write("secret", "outside");
        temp.Write("secret.json", "outside json");
        temp.Write("res/OstrelConfig.json", "{\"a\":1}");
        temp.Write("res/notes.txt", "plain");
        temp.Write("res/exact.bin", "exact");
        // The texts differ, so the result tells which of the three files was picked.
        temp.Write("res/both", "no extension");
        temp.Write("res/both.json", "json");
        temp.Write("res/both.txt", "txt");
        temp.Write("res/jsonfirst.json", "json");
        temp.Write("res/jsonfirst.txt", "txt");
        temp.Write("res/dialogs/Title.json", "title");
        // This makes res/folder a directory. It must not count as a match for the bare name, so
        // the search goes on to folder.json.
        temp.Write("res/folder/inside", "x");
        temp.Write("res/folder.json", "beside the folder");
        Resources::SetRoot(temp.Path() / "res");
    }
    void TearDown() override { Resources::SetRoot({}); }

    TestSupport::TempFolder temp;
    Capture log;
};

struct LoadCase {
    const char* name;
    std::optional<std::string> expected;
};

TEST_F(ResourcesTest, FindsTheNameThenJsonThenTxt) {
    const LoadCase cases[] = {
        {"OstrelConfig", "{\"a\":1}"},
        {"notes", "plain"},
        {"exact.bin", "exact"},
        {"both", "no extension"},
        {"jsonfirst", "json"},
        {"dialogs/Title", "title"},
        {"./dialogs/Title", "title"},
        {"folder", "beside the folder"},
        {"absent", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Resources::LoadText(c.name), c.expected);
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheFolder) {
    const std::string absolute = (temp.Path() / "secret").string();
    // The last name is 7 characters, 5 for notes, the NUL and x. Cut at the NUL it would be notes,
    // which does exist as notes.txt.
    const std::string names[] = {
        "../secret", "dialogs/../../secret", "..", "../res/../secret",
        absolute, "", std::string("notes\0x", 7),
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that an earlier warning cannot stand in for a missing one.
        log.Clear();
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_TRUE(log.Contains(Level::Warning, "refused"));
    }
}

TEST(ResourcesRootTest, DefaultsToTheSourceTreeResourcesFolder) {
    Resources::SetRoot({});
    EXPECT_EQ(Resources::Root(), std::filesystem::path(KESTRO_SOURCE_DIR) / "resources");
}

} // namespace
