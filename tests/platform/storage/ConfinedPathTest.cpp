// Outside values as file locations: what is refused, and what a link planted on the way cannot do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/ConfinedPath.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
namespace ConfinedPath = Platform::ConfinedPath;

// The location is a std::string and not a char pointer, so that a case can carry a NUL byte inside
// it.
struct LocationCase {
    const char* name;
    std::string location;
    bool taken;
};

class ConfinedLocationTest : public ::testing::TestWithParam<LocationCase> {};

// Resolves a location below a fixed folder of the root and checks that a path and an error exclude
// each other: a taken location has a path and an empty error, a refused one the reverse.
TEST_P(ConfinedLocationTest, OnlyPlainRelativeLocationsAreTaken) {
    TestSupport::TempFolder temp;
    const auto& c = GetParam();
    auto resolved = ConfinedPath::Resolve(temp.Path(), "bundles/themeaudio", c.location);
    EXPECT_EQ(resolved.path.has_value(), c.taken) << resolved.error;
    EXPECT_EQ(resolved.error.empty(), c.taken);
    if (resolved.path) {
        EXPECT_EQ(*resolved.path, temp.Path() / "bundles" / "themeaudio" / c.location);
        // Compares the paths as text, without touching the disk. A result outside the folder would
        // start with two dots; the Plain case starts with summer.
        const auto relative = resolved.path->lexically_relative(temp.Path() / "bundles" / "themeaudio");
        EXPECT_NE(relative.begin()->string(), "..");
    }
}

// Two dots are refused only as a whole part, so summer..2024 is taken while summer/.. is not.
// Percent escapes are refused as written, so no later decoding can turn them into dots or slashes.
// The Nul case gives its length, 9 for theme.mp3, 1 for the NUL and 8 for the rest, because
// without the 18 the string would end at theme.mp3 and be taken. TooLong is one character over the
// limit.
INSTANTIATE_TEST_SUITE_P(Values, ConfinedLocationTest, ::testing::Values(
    LocationCase{"Plain", "summer/theme_audio.mp3", true},
    LocationCase{"OneName", "theme.mp3", true},
    LocationCase{"DotsInsideAName", "summer..2024/theme.v2.mp3", true},
    LocationCase{"HiddenName", ".theme.mp3", true},
    LocationCase{"Empty", "", false},
    LocationCase{"ClimbsOut", "../theme.mp3", false},
    LocationCase{"ClimbsOutDeeper", "summer/../../../etc/passwd", false},
    LocationCase{"OnlyDotDot", "..", false},
    LocationCase{"DotPart", "./theme.mp3", false},
    LocationCase{"TrailingDotDot", "summer/..", false},
    LocationCase{"Absolute", "/etc/passwd", false},
    LocationCase{"AbsoluteDoubleSlash", "//server/share/theme.mp3", false},
    LocationCase{"EmptyPart", "summer//theme.mp3", false},
    LocationCase{"TrailingSlash", "summer/", false},
    LocationCase{"Backslash", "summer\\theme.mp3", false},
    LocationCase{"BackslashClimb", "..\\..\\theme.mp3", false},
    LocationCase{"PercentEscapedDots", "%2e%2e/theme.mp3", false},
    LocationCase{"PercentEscapedSlash", "summer%2ftheme.mp3", false},
    LocationCase{"DoubleEscaped", "%252e%252e/theme.mp3", false},
    LocationCase{"Nul", std::string("theme.mp3\0/../../x", 18), false},
    LocationCase{"NewLine", "theme\n.mp3", false},
    LocationCase{"Tilde", "~/theme.mp3", false},
    LocationCase{"Query", "theme.mp3?x=../..", false},
    LocationCase{"Space", "summer theme.mp3", false},
    LocationCase{"NotAscii", "sommer/th\xc3\xa9me.mp3", false},
    LocationCase{"TooLong", std::string(ConfinedPath::kMaxRelativeLength + 1, 'a'), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The root and the outside folder are siblings in one temporary folder, so a link from one to the
// other really leaves the root.
class ConfinedPathTest : public ::testing::Test {
protected:
    TestSupport::TempFolder temp;
    fs::path Root() const { return temp.Path() / "data"; }
    fs::path Outside() const { return temp.Path() / "outside"; }
    void SetUp() override {
        fs::create_directories(Root());
        fs::create_directories(Outside());
    }
};

TEST_F(ConfinedPathTest, ALinkAnywhereOnTheWayIsRefused) {
    // The folder itself, a folder below it, and the file.
    fs::create_directory_symlink(Outside(), Root() / "bundles");
    EXPECT_FALSE(ConfinedPath::Resolve(Root(), "bundles/themeaudio", "theme.mp3").path);
    // Removes the link itself and not the folder it points to, which frees the name for the real
    // folder made next.
    fs::remove(Root() / "bundles");

    fs::create_directories(Root() / "bundles" / "themeaudio");
    fs::create_directory_symlink(Outside(), Root() / "bundles" / "themeaudio" / "summer");
    auto resolved = ConfinedPath::Resolve(Root(), "bundles/themeaudio", "summer/theme.mp3");
    EXPECT_FALSE(resolved.path);
    EXPECT_EQ(resolved.error, "a symbolic link lies on the way");

    // Nothing exists at the target, so this link dangles. A check that follows links would take
    // the file for missing and let it pass; the link itself has to be looked at.
    fs::create_symlink(Outside() / "secret", Root() / "bundles" / "themeaudio" / "theme.mp3");
    EXPECT_FALSE(ConfinedPath::Resolve(Root(), "bundles/themeaudio", "theme.mp3").path);
    // The autumn folder does not exist, and parts that are missing are no reason to refuse.
    EXPECT_TRUE(ConfinedPath::Resolve(Root(), "bundles/themeaudio", "autumn/theme.mp3").path) << "a new way is fine";
}

TEST_F(ConfinedPathTest, WritesAndReadsNeverGoThroughALinkAtTheFile) {
    const fs::path secret = Outside() / "secret";
    // The lambda only supplies a throwaway error string, so that the setup write fits into one
    // assertion.
    ASSERT_TRUE([&] { std::string e; return ConfinedPath::Write(secret, "keep me", e); }());
    const fs::path file = Root() / "theme.mp3";
    fs::create_symlink(secret, file);

    EXPECT_FALSE(ConfinedPath::Read(file)) << "a link is not read through";
    std::string error;
    // The write succeeds although the name is a link: a new regular file takes the link's place,
    // and the target keeps its bytes.
    ASSERT_TRUE(ConfinedPath::Write(file, "new bytes", error)) << error;
    EXPECT_EQ(ConfinedPath::Read(secret), "keep me") << "the link was replaced, not written through";
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ConfinedPath::Read(file), "new bytes");
    // The root held nothing but the link, so any other name found here would be a leftover of the
    // write.
    for (const auto& entry : fs::directory_iterator(Root()))
        EXPECT_EQ(entry.path().filename(), "theme.mp3") << "no temporary file is left";
}

TEST_F(ConfinedPathTest, FoldersAreMadeInsideTheRootOnly) {
    std::string error;
    const fs::path file = Root() / "bundles" / "themeaudio" / "summer" / "theme.mp3";
    // Takes the path of the file and creates the folders above it.
    ASSERT_TRUE(ConfinedPath::MakeFolders(Root(), file, error)) << error;
    EXPECT_TRUE(fs::is_directory(file.parent_path()));

    // The path does not lie below the root, so it must be refused before any folder is created.
    EXPECT_FALSE(ConfinedPath::MakeFolders(Root(), Outside() / "x" / "theme.mp3", error));
    EXPECT_FALSE(fs::exists(Outside() / "x"));

    fs::create_directory_symlink(Outside(), Root() / "bundles" / "themeaudio" / "linked");
    // Followed through the link, this would create a folder named deep outside the root, which is
    // what the check on the disk looks for.
    EXPECT_FALSE(ConfinedPath::MakeFolders(Root(), Root() / "bundles" / "themeaudio" / "linked" / "deep" / "a.mp3", error));
    EXPECT_EQ(error, "a symbolic link lies on the way");
    EXPECT_FALSE(fs::exists(Outside() / "deep"));

    // A file where a folder should be.
    ASSERT_TRUE(ConfinedPath::Write(Root() / "plain", "x", error));
    EXPECT_FALSE(ConfinedPath::MakeFolders(Root(), Root() / "plain" / "a.mp3", error));
}

TEST_F(ConfinedPathTest, ReadTakesOnlyRegularFiles) {
    EXPECT_FALSE(ConfinedPath::Read(Root() / "missing"));
    EXPECT_FALSE(ConfinedPath::Read(Root())) << "a folder";
    std::string error;
    ASSERT_TRUE(ConfinedPath::Write(Root() / "empty", "", error));
    // An empty file gives an empty string and not an empty optional, so a caller can tell it from
    // a missing file.
    EXPECT_EQ(ConfinedPath::Read(Root() / "empty"), "");
    // Write does not create the parent folder; MakeFolders has to run first.
    EXPECT_FALSE(ConfinedPath::Write(Root() / "nofolder" / "x", "x", error));
}

} // namespace
