// Every live registry of loaded bundles is reached by one unload, and a gone one is forgotten.
#include <gtest/gtest.h>

#include <memory>

#include "platform/bundles/LoadedBundles.h"
#include "platform/storage/ContentBundleCache.h"

using namespace Platform::Bundles;

TEST(LoadedBundlesTest, UnloadEveryBundleReachesEveryLiveRegistryAndFreesTheCache) {
    Platform::ContentBundleCache::ResetForTests();
    auto bundle = std::make_shared<const Bundle>(std::vector<BundleAsset>{});
    LoadedBundles icons;
    icons.Add(Hash128::Of("iconsa1"), bundle);
    icons.Add(Hash128::Of("iconsb1"), bundle);
    {
        // Leaving the scope destroys this registry, so its entry drops out of the total: two from
        // icons and one from art make 3.
        auto gone = std::make_unique<LoadedBundles>();
        gone->Add(Hash128::Of("gone1"), bundle);
    }
    LoadedBundles art;
    art.Add(Hash128::Of("glows1"), bundle);
    EXPECT_EQ(LoadedBundles::CountEverywhere(), 3u);
    EXPECT_TRUE(Platform::ContentBundleCache::InUse());

    // The static call is handed neither registry yet empties both. It counts entries rather than
    // distinct bundles, since the same bundle sits under all three keys.
    EXPECT_EQ(LoadedBundles::UnloadEveryBundle(), 3u);
    EXPECT_EQ(icons.Count(), 0u);
    EXPECT_EQ(art.Count(), 0u);
    EXPECT_FALSE(Platform::ContentBundleCache::InUse());
    EXPECT_TRUE(bundle) << "assets already taken stay with their holders";
}
