// The tutorial manager against the simulator's content server through the real libcurl client:
// the two bundles in order, the page order, the button table, every failure road, and the
// version kept inside its address segment.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/Hash128.h"

using namespace TutorialTests;

namespace {

std::vector<std::string> TutorialRequests(const TestSupport::SimulatorAdmin& admin) {
    std::vector<std::string> out;
    for (const auto& r : admin.Requests())
        if (r.path.find("/art/ftue/") != std::string::npos) out.push_back(r.url);
    return out;
}

} // namespace

TEST_F(TutorialFixture, BothBundlesLoadInOrderWithPagesOrderedByNameLengthThenName) {
    Publish({{"version", "3"}, {"pages", {"p10", "p2", "p1", "b3"}}});
    ASSERT_TRUE(Download("3"));
    EXPECT_EQ(TutorialRequests(*admin), (std::vector<std::string>{"/AssetBundles/3/Android/art/ftue/lobbyftuepages",
                                                                 "/AssetBundles/3/Android/art/ftue/lobbyftuebuttons"}));
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"b3", "p1", "p2", "p10"}));
    for (const char* key : {"nextButton", "closeButton", "skipButton", "slotsButton"}) {
        ASSERT_TRUE(manager->GetLobbyFTUESkeletonData().count(key)) << key;
        EXPECT_NE(manager->GetLobbyFTUESkeletonData().at(key), nullptr) << key;
        ASSERT_TRUE(manager->GetLobbyFTUEMaterials().at(key).has_value()) << key;
    }
    EXPECT_EQ(*manager->GetLobbyFTUEMaterials().at("slotsButton"), "material ButtonSlotGamesFTUE_Material");
    EXPECT_TRUE(manager->HasTutorialArt());
    EXPECT_EQ(loadedPosts, std::vector<bool>{true});
    // Cached under the hash of the entry name, so the second start asks for nothing.
    Platform::Bundles::BundleCache cache(temp.Path() / "bundles");
    EXPECT_TRUE(cache.Contains(Platform::Bundles::Hash128::Of("ftuepages3")));
    EXPECT_TRUE(cache.Contains(Platform::Bundles::Hash128::Of("ftuebuttons3")));
    EXPECT_EQ(manager->Outcomes(), (std::vector<std::string>{"pages: downloaded", "buttons: downloaded"}));

    // A second manager of a later start takes both from the cache without a request.
    manager->Object().Destroy();
    Frames(1);
    manager = MakeManager();
    Frames(1);
    const auto before = TutorialRequests(*admin).size();
    ASSERT_TRUE(Download("3"));
    EXPECT_EQ(TutorialRequests(*admin).size(), before);
    EXPECT_EQ(manager->Outcomes(), (std::vector<std::string>{"pages: from cache", "buttons: from cache"}));
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"b3", "p1", "p2", "p10"}));
}

// Each failure leaves its own collection empty; the gate still hears one attempt, with true.
struct FaultCase {
    const char* name;
    const char* pagesFault;
    const char* buttonsFault;
    bool pages;
    bool buttons;
};

class TutorialFaults : public TutorialFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TutorialFaults, AFailedBundleLeavesItsArtEmptyAndTheAttemptIsStillPosted) {
    const auto& c = GetParam();
    nlohmann::json faults = nlohmann::json::object();
    if (*c.pagesFault) faults["pages"] = c.pagesFault;
    if (*c.buttonsFault) faults["buttons"] = c.buttonsFault;
    Publish({{"version", "4"}, {"faults", faults}});
    ASSERT_TRUE(Download("4"));
    EXPECT_EQ(!manager->GetLobbyFTUEPages().empty(), c.pages);
    EXPECT_EQ(manager->GetLobbyFTUEMaterials().size() == 4, c.buttons);
    EXPECT_EQ(manager->HasTutorialArt(), c.pages && c.buttons);
    EXPECT_EQ(loadedPosts, std::vector<bool>{true});
    EXPECT_EQ(TutorialRequests(*admin).size(), 2u) << "a failed pages bundle does not stop the buttons";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TutorialFaults,
    ::testing::Values(FaultCase{"PagesMissing", "missing", "", false, true}, FaultCase{"PagesFail", "fail", "", false, true},
                      FaultCase{"PagesTruncated", "truncate", "", false, true},
                      FaultCase{"ButtonsCorrupt", "", "corrupt", true, false},
                      FaultCase{"BothMissing", "missing", "missing", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialFixture, AHostileVersionStaysOneAddressSegmentAndTheCacheIsNamedByHash) {
    const std::string version = "../x y?z";
    Publish({{"version", version}});
    ASSERT_TRUE(Download(version));
    const auto requests = TutorialRequests(*admin);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], "/AssetBundles/..%2Fx%20y%3Fz/Android/art/ftue/lobbyftuepages");
    EXPECT_TRUE(manager->HasTutorialArt());
    Platform::Bundles::BundleCache cache(temp.Path() / "bundles");
    EXPECT_TRUE(cache.Contains(Platform::Bundles::Hash128::Of("ftuepages" + version)));
}

TEST_F(TutorialFixture, WithoutAVersionNothingIsAskedAndTheAttemptIsPosted) {
    ASSERT_TRUE(Download(""));
    EXPECT_TRUE(TutorialRequests(*admin).empty());
    EXPECT_FALSE(manager->HasTutorialArt());
    EXPECT_EQ(loadedPosts, std::vector<bool>{true});
}

// A bundle that is held back past the manager's bound counts as failed; the gate is not kept.
TEST_F(TutorialFixture, ABundleThatNeverArrivesEndsAtTheBound) {
    Publish({{"version", "5"}, {"delayMs", {{"pages", 30000}}}});
    manager->bundleWaitSeconds = 2;
    manager->GetFTUEAssets("5");
    // Manual time: 300 frames of a hundredth of a second each pass the bound.
    for (int i = 0; i < 400 && manager->IsDownloading(); ++i) {
        Frames(1, 0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The buttons bundle is still fetched for real after the pages gave up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager->IsDownloading() && std::chrono::steady_clock::now() < deadline) {
        Frames(1, 0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(manager->IsDownloading());
    EXPECT_TRUE(manager->GetLobbyFTUEPages().empty());
    EXPECT_EQ(manager->GetLobbyFTUEMaterials().size(), 4u);
    EXPECT_EQ(loadedPosts, std::vector<bool>{true});
}
