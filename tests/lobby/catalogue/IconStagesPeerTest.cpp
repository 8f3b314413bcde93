// The staged icon and banner downloads of a whole start against the simulator's manifest and
// content server: the stages' order and request counts, the cache on a second start, and every
// failure road of one bundle.
#include "IconStagesFixture.h"

#include <set>

#include "lobby/catalogue/BundleAddresses.h"
#include "platform/ui/Text.h"

using namespace IconStageTests;

namespace {

// These strings must match the names the fixture registers with the event dispatcher. Seen
// compares them with plain equality, so a renamed event shows up here as a stage that never ends.
constexpr const char* kInitial = "INITIAL_MACHINE_ICONS_LOADED";
constexpr const char* kMain = "MAIN_LOBBY_MACHINE_ICONS_LOADED";
constexpr const char* kRemaining = "REMAINING_MACHINE_ICONS_LOADED";
// The simulator's manifest: download version "3", 24 first games, 336 others, one placeholder.
constexpr std::size_t kFirst = 24;
// 24 first games plus 336 others. The placeholder is left out because it costs no request, which
// is why the tests expect 360 requests but kGames + 1 = 361 icon records.
constexpr std::size_t kGames = 360;

class IconStagesPeerTest : public IconStagesFixture {
protected:
    // Runs a whole start: the first stage, then the main row with these titles, then the rest.
    void RunStart(const std::vector<std::string>& mainRowTitles) {
        // An ASSERT that fails in Start or in this helper leaves only that function, and the
        // calling test runs on. remainingMaxInFlight then keeps its 0.
        Start();
        ASSERT_TRUE(RunUntil([&] { return Seen(kInitial); }, 6000)) << "the first stage never ended";
        // The banners go beside the stages; once they are in, every request in flight is an icon's.
        ASSERT_TRUE(RunUntil([&] { return catalogue->MachineBannersBundle() && catalogue->CustomBannersSkeletonData().size() == 2; }));
        // This call starts the main row stage. The last stage follows by itself, so nothing else
        // is called before the wait below.
        catalogue->DownloadGameBundlesByName(mainRowTitles);
        // The most requests at once from the end of the main row on: the last stage's.
        bool lastStage = false;
        ASSERT_TRUE(RunUntil(
            [&] {
                // The flag lets the reset happen once, on the first pass that sees the main row's
                // end. Without it each pass would wipe the peak, and only the last few requests
                // would be measured.
                if (Seen(kMain) && !lastStage) {
                    lastStage = true;
                    catalogue->Downloader().ResetRequestPeak();
                }
                return Seen(kRemaining);
            },
            20000))
            << "the last stage never ended";
        remainingMaxInFlight = catalogue->Downloader().RequestPeak();
    }

    std::size_t remainingMaxInFlight = 0;
};

// Follows one start from the sign-in dialog to the last stage and checks order, request counts,
// icon records, stored version and the dialog's status line.
TEST_F(IconStagesPeerTest, AStartRunsTheThreeStagesInOrderWithTheirRequestCounts) {
    auto* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Seen(kInitial); }, 6000));
    // Read now because the later stages write their own progress into the same text; it is
    // compared near the end of the test.
    const std::string firstStatus = title->statusText->GetText();
    // Two games of the first set (already in) and three of the rest.
    std::vector<std::string> mainRow = GroupTitles(0, 0, 2);
    for (auto& t : GroupTitles(1, 0, 3)) mainRow.push_back(t);
    catalogue->DownloadGameBundlesByName(mainRow);
    ASSERT_TRUE(RunUntil([&] { return Seen(kRemaining); }, 20000));

    struct Row {
        const char* key;
        std::size_t requestsSoFar;
    };
    // Requests are running totals, taken in OnStage as each event arrives. The main row names five
    // games, but two came with the first stage, so it adds three: 24, then 27, then 360.
    const std::vector<Row> expected{
        {kInitial, kFirst},
        {kMain, kFirst + 3},
        {kRemaining, kGames},
    };
    // Must stop the test on a mismatch, since the loop below indexes stages by the rows expected
    // here.
    ASSERT_EQ(stages.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(stages[i].key, expected[i].key);
        EXPECT_TRUE(stages[i].loaded);
        EXPECT_EQ(stages[i].bundleRequests, expected[i].requestsSoFar);
    }
    // Every game has its icons, and the placeholder entry its stand-in art.
    EXPECT_EQ(catalogue->newMachineIcons.size(), kGames + 1);
    auto firstId = *catalogue->versionDetails[0].game->front().id;
    auto icons = catalogue->GetSpritesById(firstId);
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->tallButton && icons->tallLogo && icons->squareButton && icons->squareLogo && icons->tileButton);
    EXPECT_EQ(icons->tallButton->size.x, 32);
    EXPECT_EQ(icons->tallButton->size.y, 48);
    // One counter for each stage, and each stands at 1 because no stage had to be run again.
    EXPECT_EQ(catalogue->downloadTry, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(StageReports(), (std::vector<std::string>{"initial|1", "mainLobbyGames|1", "remaining|1"}));
    EXPECT_EQ(Platform::LocalSettings::Current()->GetInt(GameDataManager::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY), 3);

    // The first stage's addresses carry the download version; each bundle was asked for once.
    auto requests = BundleRequests();
    // The set drops repeated paths, so its size equals the number of requests only when no bundle
    // was asked for twice.
    std::set<std::string> paths;
    for (auto& r : requests) paths.insert(r.path);
    EXPECT_EQ(paths.size(), requests.size()) << "a bundle was requested twice";
    EXPECT_TRUE(requests.front().path.starts_with("/AssetBundles/3/Android/art/machineicons/")) << requests.front().path;

    EXPECT_TRUE(firstStatus.starts_with("Loading initial assets: 24 / 24")) << firstStatus;
    // Of the 336 games outside the first set, three came with the main row, which leaves 333 for
    // the last stage.
    EXPECT_TRUE(title->statusText->GetText().starts_with("Loading game assets: 333 / 336")) << title->statusText->GetText();

    // The banners came beside the stages.
    ASSERT_TRUE(RunUntil([&] { return catalogue->MachineBannersBundle() && catalogue->CustomBannersSkeletonData().size() == 2; }));
    EXPECT_TRUE(catalogue->CustomBannersSkeletonData().contains("Summer_Banner"));
    EXPECT_TRUE(catalogue->MachineBannersBundle()->LoadSprite("hot_banner"));
}

// With an empty main row all 336 other games are left for the last stage: 33 full batches of ten
// and one of six.
TEST_F(IconStagesPeerTest, TheLastStageKeepsAtMostTenRequestsInFlight) {
    RunStart({});
    // Equality rather than an upper bound, so a stage that fetched one bundle at a time would fail
    // as well. RunStart waited for the banners earlier, so they cannot add to this peak.
    EXPECT_EQ(remainingMaxInFlight, 10u);
    EXPECT_EQ(catalogue->newMachineIcons.size(), kGames + 1);
}

TEST_F(IconStagesPeerTest, ASecondStartOnTheSameCacheMakesNoBundleRequest) {
    RunStart({});
    ASSERT_EQ(catalogue->newMachineIcons.size(), kGames + 1);
    // At least, not exactly, because the banner bundles are kept in the same cache as the 360 icon
    // bundles.
    EXPECT_GE(Cache().Keys().size(), kGames);

    Platform::GameObject::Destroy(&catalogue->Object());
    Frames(1);
    // The simulator's record of requests and the list of stages both have to be emptied. Otherwise
    // the first start's downloads would be counted, and Seen would be true before the second start
    // had done anything.
    admin->Reset();
    stages.clear();
    catalogue = NewCatalogue();
    RunStart({});
    ASSERT_TRUE(RunUntil([&] { return catalogue->MachineBannersBundle() && catalogue->CustomBannersSkeletonData().size() == 2; }));
    // AllBundleRequests counts banner paths too, while BundleRequests looks at icon paths alone.
    EXPECT_EQ(AllBundleRequests(), 0u) << "icons and banners come from the cache";
    EXPECT_EQ(catalogue->newMachineIcons.size(), kGames + 1);
}

// One way for a bundle to fail. The last three fields go unchanged to PutFault, and name becomes
// the suffix of the test's name.
struct FaultCase {
    const char* name;
    const char* fault;
    int delayMs;
    int size;
};

class IconStageFaultTest : public IconStagesPeerTest, public ::testing::WithParamInterface<FaultCase> {};

// Two starts are needed: the first only reads the manifest, so that the address of its first game
// can be worked out, and the second meets the fault at that address.
TEST_P(IconStageFaultTest, AFailedBundleEndsTheStageIsNamedAndIsFetchedOnTheNextManifest) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return !catalogue->versionDetails.empty(); }));
    ASSERT_TRUE(RunUntil([&] { return Seen(kInitial); }, 6000));
    stages.clear();

    // The same start again, now with the first game's bundle faulty.
    const auto game = catalogue->versionDetails[0].game->front();
    // The base address is given with a trailing slash but cut off without it, so path keeps its
    // leading slash and begins "/AssetBundles/3/". The game is a copy because the catalogue it
    // came from is destroyed below.
    const auto source = BundleAddresses::MachineIcons(simulator.BaseUrl() + "/", *game.gameName, "3", true);
    const std::string path = source.url.substr(simulator.BaseUrl().size());
    // With the first start's bundles still cached, the faulty address would not be requested and
    // the fault would never show.
    Cache().Clear();
    Platform::GameObject::Destroy(&catalogue->Object());
    Frames(1);
    catalogue = NewCatalogue();
    // Set before Start, because the server configuration fetched there sets off the manifest and
    // the first stage.
    PutFault(path, GetParam().fault, GetParam().delayMs, GetParam().size);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Seen(kInitial); }, 6000)) << "the first stage never ended";

    EXPECT_FALSE(catalogue->GetSpritesById(*game.id)) << "no record for a failed bundle";
    // 24 less the faulty one: the other 23 games keep their icons although the stage had a
    // failure.
    EXPECT_EQ(catalogue->newMachineIcons.size(), kFirst - 1);
    EXPECT_TRUE(logs.Contains("stage initial: 1 icon bundles failed")) << "the failure is named";
    EXPECT_TRUE(logs.Contains(*game.gameName));
    EXPECT_FALSE(Cache().Contains(source.key)) << "nothing of a failed bundle is cached";
    EXPECT_EQ(Platform::LocalSettings::Current()->GetInt(GameDataManager::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY), 0)
        << "the version waits for a whole first set";
    EXPECT_EQ(std::count(catalogue->iconsAlreadyDownloaded.begin(), catalogue->iconsAlreadyDownloaded.end(), *game.gameName), 0);

    // Mended, the next manifest fetches only the missing one.
    PutFault(path, "");
    // The record still holds the requests of both starts, so only the growth counts. One more
    // means that the 23 games already in were not fetched again.
    const auto before = BundleRequests().size();
    stages.clear();
    catalogue->RetryAssetBundleDownload();
    ASSERT_TRUE(RunUntil([&] { return Seen(kInitial); }, 6000));
    EXPECT_TRUE(catalogue->GetSpritesById(*game.id));
    EXPECT_EQ(BundleRequests().size(), before + 1);
    EXPECT_EQ(Platform::LocalSettings::Current()->GetInt(GameDataManager::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY), 3);
}

// Slow has no fault name, only a delay: 10000 ms against the fixture's 4000 ms limit, so the
// download gives up inside the 6000 ms wait. Oversized sends 1024 * 1024 bytes, four times the 256
// * 1024 allowed.
INSTANTIATE_TEST_SUITE_P(Roads, IconStageFaultTest,
                         ::testing::Values(FaultCase{"Slow", "", 10000, 0}, FaultCase{"ServerError", "fail", 0, 0},
                                           FaultCase{"Missing", "missing", 0, 0}, FaultCase{"Truncated", "truncate", 0, 0},
                                           FaultCase{"Corrupt", "corrupt", 0, 0},
                                           FaultCase{"Oversized", "oversize", 0, 1024 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IconStagesPeerTest, AHostileNameInTheManifestStaysOneSegmentAndNoFileLeavesTheCache) {
    nlohmann::json manifest{
        {"_id", "m"},
        {"downloadVersion", "3"},
        {"iconVersionDetails",
         {{{"version", "1.1.1.1"},
           {"game",
            {{{"gameName", "../../../../tmp/evil"}, {"id", "g1"}, {"icons", nlohmann::json::array()}},
             {{"gameName", ".."}, {"id", "g2"}, {"icons", nlohmann::json::array()}},
             {{"gameName", "a?b#c"}, {"id", "g3"}, {"icons", nlohmann::json::array()}}}}}}}};
    admin->Route("GET", "/getIconData", TestSupport::SimulatorAnswer::Json(manifest));
    Start();
    ASSERT_TRUE(RunUntil([&] { return Seen(kInitial); }, 6000));

    auto requests = BundleRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (auto& r : requests) {
        SCOPED_TRACE(r.url);
        EXPECT_TRUE(r.path.starts_with("/AssetBundles/3/Android/art/machineicons/"));
        // What follows the fixed prefix must be a single segment. A slash left unencoded in a name
        // would show here as a second one, and a raw question mark as a query.
        const std::string last = r.path.substr(std::string("/AssetBundles/3/Android/art/machineicons/").size());
        EXPECT_EQ(last.find('/'), std::string::npos);
        EXPECT_NE(last, "..");
        EXPECT_FALSE(r.query.has_value()) << *r.query;
    }
    EXPECT_TRUE(catalogue->newMachineIcons.empty());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cacheFolder.Path()))
        if (!entry.is_directory()) EXPECT_EQ(entry.path().parent_path(), cacheFolder.Path() / "bundles") << entry.path();
}

TEST_F(IconStagesPeerTest, AFailedManifestStillEndsEveryStage) {
    admin->Route("GET", "/getIconData", TestSupport::SimulatorAnswer::Json({{"msg", "down"}}, 503));
    Start();
    ASSERT_TRUE(RunUntil([&] { return Seen(kInitial); }, 6000)) << "the lobby would wait for ever";
    EXPECT_TRUE(logs.Contains("icon manifest not loaded"));
    // The manifest gave no games, so this name matches nothing. The call is still needed to bring
    // on the two later stages.
    catalogue->DownloadGameBundlesByName({"Anything"});
    ASSERT_TRUE(RunUntil([&] { return Seen(kRemaining); }));
    // OnStage keeps only events whose flag is true, so all three stages report themselves loaded
    // even though there was nothing to load.
    EXPECT_EQ((std::vector<std::string>{stages[0].key, stages[1].key, stages[2].key}),
              (std::vector<std::string>{kInitial, kMain, kRemaining}));
    EXPECT_TRUE(BundleRequests().empty());
}

} // namespace
