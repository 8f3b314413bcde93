/*
 * Checks the key type and the on-disk store of downloaded bundles against a real temporary folder.
 * Keys are derived from an entry name, and each stored bundle becomes one file named after its
 * key. The tests store, load and remove through the cache, then list the folder itself to see what
 * really lies on disk. Failed writes are provoked with paths the file system must refuse, so no
 * mock is involved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/bundles/BundleCache.h"
#include "platform/log/Log.h"
#include "support/TempFolder.h"

using namespace Platform::Bundles;
namespace fs = std::filesystem;

namespace {

class BundleCacheTest : public ::testing::Test {
protected:
    TestSupport::TempFolder temp;
    BundleCache cache{temp.Path() / "bundles"};
    Hash128 key = Hash128::Of("iconsluckysevens1.0.0.3");

    std::vector<std::string> FilesInFolder() const {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code given, a folder that does not exist yields an empty list instead of
        // an exception. Sorting follows because directory order is unspecified.
        for (const auto& e : fs::directory_iterator(cache.Folder(), ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(Hash128Test, KeysAreHexOfTheEntryNameAndReadBack) {
    const Hash128 a = Hash128::Of("iconsluckysevens1.0.0.3");
    EXPECT_EQ(a.Hex().size(), 32u);
    EXPECT_EQ(Hash128::Of("").Hex(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_NE(a, Hash128::Of("iconsluckysevens1.0.0.4")) << "a new version is a new key";
    EXPECT_EQ(Hash128::FromHex(a.Hex()), a);
    EXPECT_EQ(Hash128::FromHex("D41D8CD98F00B204E9800998ECF8427E"), Hash128::Of(""));
    // In turn: no digits, 31 digits, 33 digits, a text with path characters, and 32 characters
    // whose first is no hex digit. The last has the right length, so only a check of each digit
    // can refuse it.
    for (const char* bad : {"", "d41d8cd98f00b204e9800998ecf8427", "d41d8cd98f00b204e9800998ecf8427e0",
                            "../1d8cd98f00b204e9800998ecf8427e", "g41d8cd98f00b204e9800998ecf8427e"})
        EXPECT_EQ(Hash128::FromHex(bad), std::nullopt) << bad;
}

TEST_F(BundleCacheTest, AStoredBundleIsNamedByItsKeyAndReadsBack) {
    ASSERT_TRUE(cache.Store(key, "bundle bytes"));
    EXPECT_EQ(cache.FileFor(key).filename(), key.Hex() + ".bundle");
    EXPECT_EQ(cache.FileFor(key).parent_path(), temp.Path() / "bundles");
    EXPECT_TRUE(cache.Contains(key));
    EXPECT_EQ(cache.Load(key), "bundle bytes");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{key.Hex() + ".bundle"}) << "no temporary file stays";
    ASSERT_TRUE(cache.Store(key, "newer"));
    EXPECT_EQ(cache.Load(key), "newer");
    EXPECT_EQ(cache.Keys(), std::vector<Hash128>{key});
}

TEST_F(BundleCacheTest, AWriteThatCannotBeRenamedIntoPlaceLeavesNoFileBehind) {
    // A folder where the file belongs: the rename fails after the bytes were written.
    fs::create_directories(cache.FileFor(key));
    Platform::Log::Capture log;
    EXPECT_FALSE(cache.Store(key, "bundle bytes"));
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "could not write bundle"));
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{key.Hex() + ".bundle"}) << "only the folder that was there";
    // The folder still exists under the bundle's name, so a bare existence check would wrongly
    // answer true here.
    EXPECT_FALSE(cache.Contains(key));
    EXPECT_EQ(cache.Load(key), std::nullopt);
}

TEST_F(BundleCacheTest, AFolderThatCannotBeMadeIsAFailedWrite) {
    temp.Write("blocked", "a file, not a folder");
    // A regular file stands where a parent folder is needed, so nothing can be created beneath it.
    BundleCache blocked(temp.Path() / "blocked" / "bundles");
    EXPECT_FALSE(blocked.Store(key, "bytes"));
    EXPECT_FALSE(blocked.Contains(key));
}

TEST_F(BundleCacheTest, ClearRemovesBundleFilesAndLeftoversButNothingElse) {
    const Hash128 other = Hash128::Of("machinebanners7");
    ASSERT_TRUE(cache.Store(key, "a"));
    ASSERT_TRUE(cache.Store(other, "b"));
    temp.Write(fs::path("bundles") / (key.Hex() + ".tmp-1-2"), "left by a crash");
    temp.Write("bundles/notes.txt", "not ours");
    // Two bundles and one leftover temporary file make three; the text file is neither counted nor
    // deleted.
    EXPECT_EQ(cache.Clear(), 3u);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"notes.txt"});
    EXPECT_TRUE(cache.Keys().empty());
}

TEST_F(BundleCacheTest, RemoveDropsOneBundle) {
    ASSERT_TRUE(cache.Store(key, "a"));
    EXPECT_TRUE(cache.Remove(key));
    // Nothing is left under the key the second time, and the result says so.
    EXPECT_FALSE(cache.Remove(key));
    EXPECT_FALSE(cache.Contains(key));
}

} // namespace
