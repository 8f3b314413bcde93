// The stand-ins' description files in the data folder: one that cannot be read is a clear error,
// whatever stands in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/sdk/AdMediationScript.h"
#include "platform/sdk/FacebookSdkScript.h"
#include "platform/sdk/HelpCentreScript.h"
#include "platform/storage/TextFile.h"
#include "support/TempFolder.h"

namespace {

using Load = std::function<bool(const std::filesystem::path&, std::string&)>;

// Gives the three script types one call shape, so that a single table can drive them; the parsed
// script is reduced to whether there was one.
template <class Script>
Load Loader() {
    return [](const std::filesystem::path& file, std::string& error) { return Script::LoadFile(file, error).has_value(); };
}

TEST(DescriptionFilesTest, AMissingFileOrAFolderIsAnErrorNamingIt) {
    TestSupport::TempFolder folder;
    // On Linux a folder can be opened for reading and fails only at the read itself, so it tests a
    // different path from a missing file.
    std::filesystem::create_directory(folder.Path() / "folder.json");
    struct Case {
        const char* name;
        Load load;
        const char* says;
    } cases[] = {
        {"social SDK", Loader<Platform::Sdk::FacebookSdkScript>(), "cannot read "},
        {"help centre", Loader<Platform::Sdk::HelpCentreScript>(), "cannot read "},
        {"ad mediation", Loader<Platform::Sdk::AdMediationScript>(), "ad mediation settings: cannot read "},
    };
    for (const auto& c : cases) {
        for (const char* file : {"missing.json", "folder.json"}) {
            std::string error;
            EXPECT_FALSE(c.load(folder.Path() / file, error)) << c.name << " " << file;
            // The whole message is compared, so the prefix and the full path both have to match.
            EXPECT_EQ(error, c.says + (folder.Path() / file).string()) << c.name;
        }
    }
}

TEST(DescriptionFilesTest, TheWholeFileIsReadByteForByte) {
    TestSupport::TempFolder folder;
    // The explicit length keeps the bytes after the NUL: 5 + 2 for the line break + 2 + 1 for the
    // NUL + 4 for "tail" = 14.
    const std::string bytes("{\"a\":\r\n1}\0tail", 14);
    auto file = folder.Write("bytes.json", bytes);
    EXPECT_EQ(Platform::ReadTextFile(file), bytes);
    EXPECT_EQ(Platform::ReadTextFile(folder.Path()), std::nullopt);
}

} // namespace
