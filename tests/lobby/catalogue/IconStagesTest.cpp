// The staged icon downloads without a server: addresses and cache entries, version numbers, the
// stage sets, batches and icon records, over a scripted HTTP client whose requests stay open
// until the test answers them.
#include <gmock/gmock.h>

#include "CatalogueFixture.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/core/OstrelManager.h"
#include "lobby/catalogue/BundleAddresses.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "support/BundleArchives.h"
#include "support/TempFolder.h"

using namespace CatalogueTests;
using Platform::Bundles::AssetKind;
using Platform::Bundles::Bundle;
using Platform::Bundles::BundleAsset;
using Platform::Net::FakeHttpClient;
using GameDetail = GameDataManager::GameDetail;
using VersionDetail = GameDataManager::VersionDetail;

namespace {

constexpr const char* kServer = "http://art.test/";

// Checks three things for each kind of bundle: its address, the readable entry name, and the cache
// key, which is the hash of that entry name.
TEST(BundleAddressesTest, AddressesAndCacheEntriesFollowTheTable) {
    struct Case {
        const char* what;
        Platform::Bundles::BundleSource source;
        const char* url;
        const char* entry;
    };
    // With the flag true, the apostrophe, blanks and hyphen drop out of the name, while dots,
    // slashes and question marks stay. Addresses are lower-cased and percent-encoded, entry names
    // are not encoded: "../x/..?y" gives "..%2Fx%2F..%3Fy" in the address but stays as it is in
    // the entry. A custom banner's entry also keeps its capitals.
    const std::vector<Case> cases{
        {"icons, alphanumeric", BundleAddresses::MachineIcons(kServer, "Jack's Big-Win 7", "2.0.0.17", true),
         "http://art.test/AssetBundles/2.0.0.17/Android/art/machineicons/jacksbigwin7", "iconsjacksbigwin72.0.0.17"},
        {"icons, name kept", BundleAddresses::MachineIcons(kServer, "Jack's Big-Win 7", "2", false),
         "http://art.test/AssetBundles/2/Android/jack%27s%20big-win%207", "iconsjack's big-win 72"},
        {"icons, hostile name", BundleAddresses::MachineIcons(kServer, "../x/..?y", "1/..", true),
         "http://art.test/AssetBundles/1%2F../Android/art/machineicons/..%2Fx%2F..%3Fy", "icons../x/..?y1/.."},
        {"machine banners", BundleAddresses::MachineBanners(kServer, "1.4.2"),
         "http://art.test/AssetBundles/1.4.2/Android/art/banners/machinebanners/machinebanners", "machinebanners1.4.2"},
        {"custom banner", BundleAddresses::CustomBanner(kServer, "Summer_Banner", "1.4.2"),
         "http://art.test/AssetBundles/1.4.2/Android/art/banners/custombanners/summer_banner", "Summer_Banner1.4.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.source.url, c.url);
        EXPECT_EQ(c.source.entryName, c.entry);
        EXPECT_EQ(c.source.key, Platform::Bundles::Hash128::Of(c.entry)) << "the cache file is named by the entry's hash";
    }
}

TEST(BundleAddressesTest, GetVersionTakesTheLastPartOrZero) {
    const std::vector<std::pair<std::string, int32_t>> cases{
        {"2.0.0.17", 17}, {"3", 3}, {"1.1.1.1", 1}, {"", 0}, {"1.2.x", 0}, {"1.2.", 0}, {"1.99999999999", 0}};
    for (const auto& [text, value] : cases) EXPECT_EQ(GameDataManager::GetVersion(text), value) << text;
}

// The icon list is set even when no icons are passed, so a game made here has an empty list and
// not a missing one.
GameDetail Game(const std::string& id, const std::string& name, std::vector<std::pair<std::string, std::string>> icons = {}) {
    GameDetail game;
    game.id = id;
    game.gameName = name;
    game.icons.emplace();
    for (auto& [type, file] : icons) game.icons->push_back({type, file});
    return game;
}

VersionDetail Group(const std::string& version, std::vector<GameDetail> games) {
    VersionDetail group;
    group.version = version;
    group.game = std::move(games);
    return group;
}

// The texture has a name and a size but no pixels, which is enough for tests that look sprites up
// by name and compare sizes.
BundleAsset SpriteAsset(const std::string& name, int w, int h) {
    BundleAsset asset;
    asset.name = name;
    asset.kind = AssetKind::Sprite;
    auto texture = std::make_shared<Platform::UI::Texture2D>();
    texture->name = name;
    texture->width = w;
    texture->height = h;
    asset.texture = texture;
    return asset;
}

class IconStagesTest : public CatalogueFixture {
protected:
    // The base set-up comes first because it supplies the catalogue, engine and event recorder
    // used here. The downloader is swapped in before the first frame, so that nothing goes out
    // through another one.
    void SetUp() override {
        CatalogueFixture::SetUp();
        Ostrel::Core::Config config;
        config.AssetBundlesServer = kServer;
        Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>()->Initialize(config);
        for (auto* key : {"INITIAL_MACHINE_ICONS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"})
            events.Listen(key);
        // The last argument runs each background task at once on the calling thread. No test has
        // to wait for a worker, and the results depend only on answers and frames.
        catalogue->UseDownloader(std::make_unique<Platform::Bundles::BundleDownloader>(
            engine, http, Platform::Bundles::BundleCache(temp.Path() / "bundles"), Platform::Bundles::DownloadLimits{},
            [](std::function<void()> task) { task(); }));
        Frames(1);
        // Drops whatever the first frame posted, so that each test can compare the whole list of
        // events.
        events.seen.clear();
    }

    // Covers every request made so far, answered or still open, in the order sent and without the
    // host.
    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> paths;
        for (auto& r : http->Requests()) paths.push_back(FakeHttpClient::PathOf(r.url));
        return paths;
    }

    // Answers every open request (with nothing queued: a connection error) and runs a frame.
    void AnswerAll() {
        http->CompleteAll();
        Frames(2);
    }

    // Answers the requests open now, not those their answers send, and runs a frame.
    void AnswerOpen() {
        // The count is read once, before the loop. Answering the tenth request of a batch sends
        // the next ten straight away, and a loop that asked for PendingCount each time would run
        // through all the batches in one go.
        for (std::size_t open = http->PendingCount(); open > 0; --open) http->CompleteNext();
        Frames(2);
    }

    // A readable icon bundle for a game of that name at its address (alphanumeric off), holding
    // one square button picture named after the game; the game's record asks for it.
    GameDetail ServedGame(const std::string& id, const std::string& name, const std::string& version) {
        // The same sprite name is used in the archive's manifest, as the archive's file name and
        // as the last part of the game's icon path. If they differed, the bundle would load but
        // the button would stay empty.
        const std::string sprite = id + "_square";
        const std::string bundle = BundleTests::UstarArchive(
            {{"manifest.json", BundleTests::Manifest({{sprite, "sprite", 4, 4}})}, {sprite, BundleTests::Png(4, 4)}});
        const auto url = BundleAddresses::MachineIcons(kServer, name, version, false).url;
        // The answer is queued under the exact path the catalogue will ask for, so id, name and
        // version must be those of the group the game is put in.
        http->QueueAnswer(Platform::Net::HttpVerb::Get, FakeHttpClient::PathOf(url), 200, bundle);
        return Game(id, name, {{"squareButton", "icons/" + sprite}});
    }

    Platform::Log::Capture logs;
    TestSupport::TempFolder temp;
    // OnDemand leaves each request open until the test completes it, which lets a test look at the
    // state between two answers. The test and the downloader share the client.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
};

TEST_F(IconStagesTest, TheFirstStageTakesOneFirstGroupOncePerDownloadVersion) {
    catalogue->downloadVersion = "2.0.0.17";
    catalogue->versionDetails = {Group("1.1.1.1", {Game("a", "A"), Game("b", "B"), Game("c", "C")}),
                                 Group("1.1.1.1", {Game("d", "D")}), Group("5", {Game("e", "E")})};
    catalogue->StartMachineIconDownloads(GameDataManager::INITIAL, catalogue->versionDetails);
    EXPECT_EQ(http->PendingCount(), 3u) << "only the first \"1.1.1.1\" group";
    EXPECT_THAT(RequestedPaths(), ::testing::Each(::testing::StartsWith("/AssetBundles/2.0.0.17/Android/")));
    // The two strings differ on purpose of this check: currentBundle holds "inital", while the
    // display name is spelt "initial".
    EXPECT_EQ(catalogue->currentBundle, "inital");
    EXPECT_EQ(catalogue->CurrentBundleDisplayName(), "initial");
    // No answers are queued, so all three downloads fail. The stage must post its event all the
    // same, but may not store the version.
    AnswerAll();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"INITIAL_MACHINE_ICONS_LOADED"}));
    EXPECT_EQ(Settings().GetInt(GameDataManager::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY), 0) << "every one failed";

    // Stored once a whole set came in: the same manifest then enters nothing and ends at once.
    Settings().SetInt(GameDataManager::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, 17);
    events.seen.clear();
    catalogue->StartMachineIconDownloads(GameDataManager::INITIAL, catalogue->versionDetails);
    EXPECT_EQ(http->PendingCount(), 0u);
    // No frame has run since the call, so the event of an empty stage is posted within the call
    // itself.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"INITIAL_MACHINE_ICONS_LOADED"}));
}

TEST_F(IconStagesTest, GamesWhoseNamesNormaliseAlikeShareOneRequestInABatch) {
    // Without a configuration the names are only lower-cased.
    catalogue->versionDetails = {Group("2", {Game("a", "Lucky 7"), Game("b", "LUCKY 7"), Game("c", "Other")})};
    // Three titles but two requests: "Lucky 7" and "LUCKY 7" both become "lucky 7", written
    // "lucky%207" in the address.
    catalogue->DownloadGameBundlesByName({"Lucky 7", "LUCKY 7", "Other"});
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/AssetBundles/2/Android/lucky%207", "/AssetBundles/2/Android/other"}));
    AnswerAll();
    // Only the first event is compared, because the last stage follows the main row and may have
    // posted its own by now.
    EXPECT_EQ(events.seen.front(), "MAIN_LOBBY_MACHINE_ICONS_LOADED");
}

TEST_F(IconStagesTest, TheLastStageRunsInBatchesOfTenAndPlaceholdersNeedNoRequest) {
    std::vector<GameDetail> games;
    for (int i = 0; i < 23; ++i) games.push_back(Game("g" + std::to_string(i), "Game " + std::to_string(i)));
    catalogue->testTallMachineIcon = Platform::UI::Sprite::Create("tall", 1, 2);
    catalogue->testShortMachineIcon = Platform::UI::Sprite::Create("short", 1, 1);
    catalogue->versionDetails = {Group("1.1.1.1", {Game("f", "First")}), Group("0", {Game("p", "Placeholder")}),
                                 Group("4", games)};
    // With no titles the main row ends inside this call, the placeholder gets its record and the
    // first batch goes out, all before any frame.
    catalogue->DownloadGameBundlesByName({});
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MAIN_LOBBY_MACHINE_ICONS_LOADED"}));
    ASSERT_TRUE(catalogue->GetSpritesById("p"));
    EXPECT_EQ(catalogue->GetSpritesById("p")->tallButton->name, "tall");
    EXPECT_EQ(catalogue->GetSpritesById("p")->squareButton->name, "short");

    // Each pass notes how many requests are open and then answers just those: 23 games give 10, 10
    // and 3.
    std::vector<std::size_t> batches;
    while (http->PendingCount() > 0) {
        batches.push_back(http->PendingCount());
        AnswerOpen();
    }
    EXPECT_EQ(batches, (std::vector<std::size_t>{10, 10, 3}));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MAIN_LOBBY_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"}));
    // The total covers downloads only, so neither the placeholder nor the first group's game is in
    // it.
    EXPECT_EQ(catalogue->currentBundleMax, 23);
    // All 23 fail, yet every batch is sent: a failure is counted and does not stop the stage.
    EXPECT_TRUE(logs.Contains("stage remaining: 23 icon bundles failed"));
    EXPECT_THAT(RequestedPaths(), ::testing::Not(::testing::Contains(::testing::HasSubstr("first"))));
}

TEST_F(IconStagesTest, TheLastStageTakesIconsAsTheyArriveAndASlowOneHoldsOnlyTheNextBatch) {
    std::vector<GameDetail> games;
    // Every game has a readable bundle waiting, unlike in the test above, so the counter and the
    // icon records can be followed as answers come in.
    for (int i = 0; i < 23; ++i) games.push_back(ServedGame("g" + std::to_string(i), "Game " + std::to_string(i), "4"));
    catalogue->versionDetails = {Group("4", games)};
    catalogue->DownloadGameBundlesByName({});
    ASSERT_EQ(http->PendingCount(), 10u);

    // Nine of the first batch answer; the tenth is slow.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(http->CompleteNext());
    Frames(2);
    EXPECT_EQ(catalogue->currentBundleCounter, 9) << "the nine are taken while the tenth is out";
    EXPECT_EQ(catalogue->newMachineIcons.size(), 9u);
    // Requests are answered in the order sent, so the tenth, still open, is that of g9.
    EXPECT_FALSE(catalogue->GetSpritesById("g9"));
    EXPECT_EQ(http->Requests().size(), 10u) << "the next batch waits for the slow one";

    // Its answer sends the next ten at once, before any frame.
    ASSERT_TRUE(http->CompleteNext());
    EXPECT_EQ(http->PendingCount(), 10u);
    // Still 9 although ten have answered: a bundle is turned into icons on a frame, and none has
    // run since.
    EXPECT_EQ(catalogue->currentBundleCounter, 9);
    while (http->PendingCount() > 0) AnswerOpen();
    // The last requests may be answered a few frames before their icons are taken and the stage
    // ends, hence the short wait.
    ASSERT_TRUE(FramesUntil([&] { return events.seen.size() == 2; }, 10));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"MAIN_LOBBY_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"}));
    EXPECT_EQ(catalogue->currentBundleCounter, 23);
    EXPECT_EQ(catalogue->currentBundleMax, 23);
    ASSERT_EQ(catalogue->newMachineIcons.size(), 23u);
    for (const auto& [id, icons] : catalogue->newMachineIcons) {
        ASSERT_TRUE(icons.squareButton) << id;
        EXPECT_EQ(icons.squareButton->name, id + "_square");
    }
    EXPECT_EQ(http->Requests().size(), 23u);
    EXPECT_FALSE(logs.Contains("icon bundles failed"));
}

// A second run over the same games joins the two requests in flight instead of sending two more,
// yet each run posts an event of its own when it ends.
TEST_F(IconStagesTest, OverlappingStagesShareOneRequestPerBundle) {
    catalogue->versionDetails = {Group("4", {Game("a", "A"), Game("b", "B")})};
    catalogue->StartMachineIconDownloads(GameDataManager::REMAINING, catalogue->versionDetails);
    catalogue->StartMachineIconDownloads(GameDataManager::REMAINING, catalogue->versionDetails);
    EXPECT_EQ(http->PendingCount(), 2u) << "the second run waits for the first's requests";
    AnswerAll();
    EXPECT_EQ(events.seen, (std::vector<std::string>{"REMAINING_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"}));
}

TEST_F(IconStagesTest, AnIconRecordTakesSpritesByFileNameAndKnownTypes) {
    Bundle bundle({SpriteAsset("abc_square", 4, 4), SpriteAsset("abc_tall", 4, 8), SpriteAsset("abc_tile", 8, 4)});
    GameDataManager::BundleRequest request;
    request.bundle = std::make_shared<Bundle>(bundle);
    request.done = true;
    // The sprite is looked up by the part after the last slash: "icons/square/abc_square" finds
    // "abc_square". The type picks the field, with gameTile going to tileButton. The last two
    // entries are a file the bundle lacks and a type the record has no place for.
    auto game = Game("abc", "ABC",
                     {{"squareButton", "icons/square/abc_square"}, {"tallButton", "abc_tall"}, {"gameTile", "x/y/abc_tile"},
                      {"squareLogo", "icons/missing"}, {"wallpaper", "abc_square"}});
    // Still true with one picture missing: the game counts as downloaded and the squareLogo field
    // stays empty.
    EXPECT_TRUE(catalogue->ProcessGameBundle(request, game));
    auto icons = catalogue->GetSpritesById("abc");
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->squareButton->name, "abc_square");
    EXPECT_EQ(icons->tallButton->size.y, 8);
    EXPECT_EQ(icons->tileButton->name, "abc_tile");
    EXPECT_FALSE(icons->squareLogo);
    EXPECT_FALSE(icons->tallLogo);
    EXPECT_EQ(catalogue->iconsAlreadyDownloaded, (std::vector<std::string>{"ABC"}));

    // A failed request stores nothing and is not counted as downloaded.
    GameDataManager::BundleRequest failed;
    // Done without a bundle is how a failed download looks, so done alone does not mean success.
    failed.done = true;
    EXPECT_FALSE(catalogue->ProcessGameBundle(failed, Game("zzz", "ZZZ")));
    EXPECT_FALSE(catalogue->GetSpritesById("zzz"));
    EXPECT_EQ(catalogue->iconsAlreadyDownloaded.size(), 1u);

    catalogue->ClearMachineIconsBundles();
    EXPECT_TRUE(catalogue->newMachineIcons.empty());
}

// The two assets are found by the banner's name with "_SkeletonData" and "_Material" appended. A
// banner with only one of them is not kept.
TEST_F(IconStagesTest, ACustomBannerNeedsBothItsAnimationDataAndMaterial) {
    BundleAsset skeleton;
    skeleton.name = "Sale_SkeletonData";
    skeleton.kind = AssetKind::Skeleton;
    skeleton.skeleton = std::make_shared<Platform::UI::SkeletonData>();
    BundleAsset material;
    material.name = "Sale_Material";
    material.kind = AssetKind::Material;
    material.bytes = "{}";

    catalogue->LoadFromCustomBannerBundle(Bundle({skeleton}), "Sale");
    EXPECT_TRUE(catalogue->CustomBannersSkeletonData().empty());
    catalogue->LoadFromCustomBannerBundle(Bundle({skeleton, material}), "Sale");
    ASSERT_TRUE(catalogue->CustomBannersSkeletonData().contains("Sale"));
    // The stored pair holds the material second, and its description carries the asset's bytes
    // unchanged.
    EXPECT_EQ(catalogue->CustomBannersSkeletonData().at("Sale").second->description, "{}");
}

TEST_F(IconStagesTest, TheTimeOutHelperFallsBackUnlessTheTaskEndsOrTheTokenCancels) {
    auto task = std::make_shared<GameDataManager::BundleRequest>();
    auto fallback = std::make_shared<Bundle>(std::vector<BundleAsset>{});
    auto result = std::make_shared<GameDataManager::BundlePtr>();
    auto cancelled = std::make_shared<bool>(false);
    // The task is never finished here, so the one-second delay has to end the routine and hand
    // over the fallback.
    auto running = engine.RunRoutine(GameDataManager::TaskWithTimeoutAndFallback(task, cancelled, 1.0, fallback, result));
    ASSERT_TRUE(FramesUntil([&] { return !running.IsRunning(); }, 200));
    EXPECT_EQ(*result, fallback);

    *result = nullptr;
    *cancelled = true;
    // The task is the same unfinished one. The result was emptied first, so that the fallback from
    // the first run cannot be mistaken for this run's answer.
    running = engine.RunRoutine(GameDataManager::TaskWithTimeoutAndFallback(task, cancelled, 0.5, fallback, result));
    // The one-second delay above had to end within 200 frames. At the same step 120 frames make at
    // least 0.6 seconds, past the 0.5 given here, so a delay still in force would have ended the
    // routine.
    Frames(120);
    EXPECT_TRUE(running.IsRunning()) << "a cancelled delay leaves only the task";
    // The bundle is set before done, because the routine takes the bundle once it sees the task
    // finished.
    task->bundle = std::make_shared<Bundle>(std::vector<BundleAsset>{SpriteAsset("s", 1, 1)});
    task->done = true;
    ASSERT_TRUE(FramesUntil([&] { return !running.IsRunning(); }, 5));
    EXPECT_EQ(*result, task->bundle);
}

} // namespace
