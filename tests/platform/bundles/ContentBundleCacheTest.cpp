/*
 * Ties the bundles that registries hold in memory to the bundle files on disk: clearing the files
 * is refused while a registry still holds a bundle. The fixture points the app data path at a
 * temporary folder before a test builds its cache. The last test touches no files, only the in-use
 * state that registries report to ContentBundleCache, so it skips the fixture and resets that
 * state itself.
 */
#include <gtest/gtest.h>

#include "platform/bundles/BundleCache.h"
#include "platform/bundles/LoadedBundles.h"
#include "platform/storage/AppData.h"
#include "platform/storage/ContentBundleCache.h"
#include "support/TempFolder.h"

using namespace Platform;
using Platform::Bundles::Hash128;

namespace {

class ContentBundleCacheTest : public ::testing::Test {
protected:
    TestSupport::TempFolder data;
    void SetUp() override {
        AppData::SetPath(data.Path());
        // ContentBundleCache keeps its state in statics, so without a reset a clear made by
        // another test could spoil the count of 1 expected below.
        ContentBundleCache::ResetForTests();
    }
    void TearDown() override {
        ContentBundleCache::ResetForTests();
        AppData::SetPath({});
    }
};

TEST_F(ContentBundleCacheTest, TheCacheLivesInTheAppDataFolderAndAClearEmptiesIt) {
    Bundles::BundleCache cache;
    EXPECT_EQ(cache.Folder(), data.Path() / "bundles");
    ASSERT_TRUE(cache.Store(Hash128::Of("a1"), "x"));
    ASSERT_TRUE(cache.Store(Hash128::Of("b1"), "y"));
    EXPECT_TRUE(ContentBundleCache::ClearCache());
    EXPECT_TRUE(cache.Keys().empty());
    EXPECT_EQ(ContentBundleCache::ClearCount(), 1);
}

TEST_F(ContentBundleCacheTest, ALoadedBundleKeepsTheFilesUntilItIsUnloaded) {
    Bundles::BundleCache cache;
    ASSERT_TRUE(cache.Store(Hash128::Of("a1"), "x"));
    {
        Bundles::LoadedBundles loaded;
        loaded.Add(Hash128::Of("a1"), std::make_shared<const Bundles::Bundle>(std::vector<Bundles::BundleAsset>{}));
        EXPECT_TRUE(ContentBundleCache::InUse());
        EXPECT_FALSE(ContentBundleCache::ClearCache());
        // A refused clear must leave the files alone as well as return false.
        EXPECT_TRUE(cache.Contains(Hash128::Of("a1")));
    }
    EXPECT_FALSE(ContentBundleCache::InUse()) << "a registry that goes away unloads its bundles";
    EXPECT_TRUE(ContentBundleCache::ClearCache());
    EXPECT_FALSE(cache.Contains(Hash128::Of("a1")));
}

} // namespace

namespace {

TEST(LoadedBundlesTest, TheFirstBundleUnderAKeyStaysAndUnloadAllEmptiesTheRegistry) {
    ContentBundleCache::ResetForTests();
    auto first = std::make_shared<const Bundles::Bundle>(std::vector<Bundles::BundleAsset>{});
    auto second = std::make_shared<const Bundles::Bundle>(std::vector<Bundles::BundleAsset>{});
    Bundles::LoadedBundles loaded;
    EXPECT_EQ(loaded.Add(Hash128::Of("a"), first), first);
    EXPECT_EQ(loaded.Add(Hash128::Of("a"), second), first) << "a key loads once";
    // A null bundle takes no slot: "b" stays free, so the next Add under it succeeds and the count
    // ends at 2.
    EXPECT_EQ(loaded.Add(Hash128::Of("b"), nullptr), nullptr);
    EXPECT_EQ(loaded.Add(Hash128::Of("b"), second), second);
    EXPECT_EQ(loaded.Count(), 2u);
    EXPECT_TRUE(loaded.Unload(Hash128::Of("a")));
    EXPECT_EQ(loaded.Find(Hash128::Of("a")), nullptr);
    EXPECT_TRUE(ContentBundleCache::InUse());
    EXPECT_EQ(loaded.UnloadAll(), 1u);
    EXPECT_FALSE(ContentBundleCache::InUse());
    EXPECT_EQ(loaded.UnloadAll(), 0u);
}

} // namespace
