/*
 * Drives the downloader with a fake HTTP client that holds requests until a test answers them, so
 * the order of answers and frames is fully controlled. A download is looked up among loaded
 * bundles, then in the cache folder, and only then requested; completions arrive in a later frame.
 * The batch tests follow how one group of requests releases the next. The failure table feeds in
 * bad answers and checks that neither a file nor a loaded bundle remains and that a retry works.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/BundleArchives.h"
#include "platform/bundles/BundleDownloader.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/ContentBundleCache.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace Platform::Bundles;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpResponse;
using Platform::Net::HttpResultKind;
using Platform::Net::HttpVerb;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPath = "/AssetBundles/1.0.0.3/Android/art/machineicons/luckysevens";

class BundleDownloaderTest : public TestSupport::EngineFixture {
protected:
    TestSupport::TempFolder temp;
    // Requests stay pending until a test completes them. The client is shared, so it can still
    // deliver answers after a downloader is gone.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    // The answer limit is 64 * 1024 = 65536 bytes, which the oversized case passes by 1024.
    DownloadLimits limits = [] {
        DownloadLimits l;
        l.timeout = std::chrono::milliseconds(5000);
        l.bundle.maxBundleBytes = 64 * 1024;
        return l;
    }();
    // Members are initialised in the order of declaration, and Make reads the folder, the client
    // and the limits. This member must stay below them.
    std::unique_ptr<BundleDownloader> downloader = Make();
    // The fake client matches queued answers by verb and path, so the host name is never
    // contacted.
    BundleSource source{std::string("http://art.test") + kPath, "iconsluckysevens1.0.0.3",
                        Hash128::Of("iconsluckysevens1.0.0.3")};
    std::string good = BundleTests::TarArchive(BundleTests::GoodMembers());

    std::unique_ptr<BundleDownloader> Make() {
        // Background tasks run at once, so the fake client holds each request when Download returns.
        return std::make_unique<BundleDownloader>(engine, http, BundleCache(temp.Path() / "bundles"), limits,
                                                  [](std::function<void()> task) { task(); });
    }

    // Downloads, answers every request and steps frames until the completion ran.
    std::optional<BundleLoad> Fetch(BundleDownloader& d) {
        std::optional<BundleLoad> result;
        d.Download(source, [&](const BundleLoad& load) { result = load; });
        EXPECT_FALSE(result) << "a completion never runs inside Download";
        // Does no harm when the bundle came from memory or from disk: no request is pending then,
        // and the frames below still deliver the completion.
        http->CompleteAll();
        EXPECT_TRUE(FramesUntil([&] { return result.has_value(); }, 10));
        return result;
    }

    std::vector<std::string> CacheFolder() const {
        std::vector<std::string> names;
        std::error_code ec;
        // The order of names is unspecified and not sorted, so compare the result only where at
        // most one name is expected. A missing folder gives an empty list.
        for (const auto& e : fs::directory_iterator(temp.Path() / "bundles", ec))
            names.push_back(e.path().filename().string());
        return names;
    }

    void TearDown() override {
        // Loaded bundles keep the shared cache in use, so they are dropped before its state is
        // reset.
        downloader.reset();
        Platform::ContentBundleCache::ResetForTests();
    }
};

TEST_F(BundleDownloaderTest, ADownloadLoadsTheBundleCachesItAndAskedWithTheLimits) {
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    auto load = Fetch(*downloader);
    ASSERT_TRUE(load && load->Ok()) << (load ? load->error : "no result");
    EXPECT_EQ(load->origin, BundleOrigin::Network);
    EXPECT_TRUE(load->bundle->LoadSprite("tallButton"));
    auto requests = http->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, source.url);
    EXPECT_EQ(requests[0].timeout, std::chrono::milliseconds(5000));
    // The bundle size limit is handed to the request itself as the cap on the answer.
    EXPECT_EQ(requests[0].maxAnswerBytes, 64u * 1024);
    EXPECT_EQ(CacheFolder(), std::vector<std::string>{source.key.Hex() + ".bundle"});
    // Pointer equality: the registry holds the very bundle the completion received, not a second
    // reading of it.
    EXPECT_EQ(downloader->Loaded().Find(source.key), load->bundle);
}

TEST_F(BundleDownloaderTest, ASecondStartLoadsFromTheCacheWithoutARequest) {
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    ASSERT_TRUE(Fetch(*downloader)->Ok());
    // Drops the bundles held in memory, so the next fetch has to go to the cache folder. No second
    // answer is queued, so a request would fail the test.
    downloader.reset();
    downloader = Make();
    auto load = Fetch(*downloader);
    ASSERT_TRUE(load && load->Ok()) << load->error;
    EXPECT_EQ(load->origin, BundleOrigin::Cache);
    EXPECT_EQ(load->bundle->AssetCount(), 5u);
    EXPECT_EQ(http->Requests().size(), 1u) << "no request for a cached bundle";
}

TEST_F(BundleDownloaderTest, ALoadedBundleIsHandedOutAgainUntilUnloaded) {
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    // The origin tells the road taken: Network first, Loaded while the bundle is held, and Cache
    // once it was unloaded, with one request in all.
    auto first = Fetch(*downloader);
    auto again = Fetch(*downloader);
    EXPECT_EQ(again->origin, BundleOrigin::Loaded);
    EXPECT_EQ(again->bundle, first->bundle);
    EXPECT_TRUE(Platform::ContentBundleCache::InUse()) << "a loaded bundle holds the cache";
    // Clearing is refused while a loaded bundle depends on the cache.
    EXPECT_FALSE(Platform::ContentBundleCache::ClearCache());
    EXPECT_TRUE(downloader->Unload(source.key));
    EXPECT_FALSE(downloader->Unload(source.key));
    // The test still holds two pointers to the bundle here. Use of the cache therefore follows the
    // downloader's list of loaded bundles, not the lifetime of the bundle objects.
    EXPECT_FALSE(Platform::ContentBundleCache::InUse());
    EXPECT_EQ(Fetch(*downloader)->origin, BundleOrigin::Cache);
    EXPECT_EQ(first->bundle->LoadText("about.txt"), "Spin to win.\n") << "taken assets outlive the unload";
    EXPECT_EQ(http->Requests().size(), 1u);
}

TEST_F(BundleDownloaderTest, UnloadAllFreesTheCacheForClearing) {
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    ASSERT_TRUE(Fetch(*downloader)->Ok());
    BundleSource other{"http://art.test/other", "machinebanners7", Hash128::Of("machinebanners7")};
    // Both addresses answer with the same bytes. Bundles are told apart by key, not by content, so
    // two are loaded.
    http->QueueAnswer(HttpVerb::Get, "/other", 200, good);
    bool done = false;
    downloader->Download(other, [&](const BundleLoad& l) { done = l.Ok(); });
    http->CompleteAll();
    ASSERT_TRUE(FramesUntil([&] { return done; }, 10));
    EXPECT_EQ(downloader->Loaded().Count(), 2u);
    EXPECT_EQ(downloader->UnloadAll(), 2u);
    EXPECT_EQ(downloader->Loaded().Count(), 0u);
    EXPECT_FALSE(Platform::ContentBundleCache::InUse());
}

TEST_F(BundleDownloaderTest, OneRequestPerBundleAtATime) {
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    int done = 0;
    BundlePtr a, b;
    downloader->Download(source, [&](const BundleLoad& l) { a = l.bundle, ++done; });
    // Comes before any answer, so it joins the request already under way instead of sending its
    // own. Both completions still run and receive the same bundle object.
    downloader->Download(source, [&](const BundleLoad& l) { b = l.bundle, ++done; });
    EXPECT_EQ(http->PendingCount(), 1u);
    EXPECT_EQ(downloader->InFlightCount(), 1u);
    http->CompleteAll();
    ASSERT_TRUE(FramesUntil([&] { return done == 2; }, 10));
    EXPECT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(downloader->InFlightCount(), 0u);
}

TEST_F(BundleDownloaderTest, ADamagedCacheFileIsDroppedAndDownloadedAgain) {
    // The first 1500 bytes hold the manifest's header and data, 512 bytes each, and 476 bytes of
    // the next header. The cached file thus starts well but cannot be read to its end.
    temp.Write(fs::path("bundles") / (source.key.Hex() + ".bundle"), good.substr(0, 1500));
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    auto load = Fetch(*downloader);
    ASSERT_TRUE(load && load->Ok());
    EXPECT_EQ(load->origin, BundleOrigin::Network);
    // The fresh download has replaced the damaged file, so a later start can use it.
    EXPECT_EQ(TestSupport::ReadBytes(temp.Path() / "bundles" / (source.key.Hex() + ".bundle")), good);
}

TEST_F(BundleDownloaderTest, ADownloaderGoneBeforeItsAnswerIsNoCrash) {
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    bool called = false;
    downloader->Download(source, [&](const BundleLoad&) { called = true; });
    // The request is still pending in the shared client, so its answer arrives with no downloader
    // left to receive it.
    downloader.reset();
    http->CompleteAll();
    // A completion would run in a later frame, so checking right after the answer would prove
    // nothing.
    Frames(3);
    EXPECT_FALSE(called);
}

// Batches over numbered bundles: bundle i is at /b/i with the entry "batch<i>".
class BundleBatchesTest : public BundleDownloaderTest {
protected:
    // Key and address both follow from the number, so equal numbers mean the same bundle and
    // different numbers never share a request.
    static BundleSource Numbered(int i) {
        const std::string entry = "batch" + std::to_string(i);
        return {"http://art.test/b/" + std::to_string(i), entry, Hash128::Of(entry)};
    }
    static std::string PathOf(int i) { return "/b/" + std::to_string(i); }

    // Every item writes its result under its number; a number may stand twice.
    void Run(const std::vector<std::vector<int>>& numbers) {
        std::vector<std::vector<BundleDownloader::BatchItem>> batches;
        for (const auto& batch : numbers) {
            auto& items = batches.emplace_back();
            // The number is captured by copy because the loop variable is gone when the completion
            // runs. Results line up in the order they are handed over, not the order of the
            // batches.
            for (int i : batch) items.push_back({Numbered(i), [this, i](const BundleLoad& l) { results.emplace_back(i, l); }});
        }
        downloader->DownloadBatches(std::move(batches));
    }

    std::vector<std::string> RequestedPaths() const {
        std::vector<std::string> paths;
        for (const auto& r : http->Requests()) paths.push_back(FakeHttpClient::PathOf(r.url));
        return paths;
    }

    std::vector<std::pair<int, BundleLoad>> results;
};

TEST_F(BundleBatchesTest, ABatchGoesOutOnceThePreviousHasEveryAnswerWithoutWaitingForAFrame) {
    for (int i : {0, 2, 3, 4, 5}) http->QueueAnswer(HttpVerb::Get, PathOf(i), 200, good);
    // Bundle 1 has no answer queued: a failed exchange ends its batch as well as a good one.
    Run({{0, 1, 2}, {3, 4}, {5}});
    // Only the first batch is out, although all three were handed in together.
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/b/0", "/b/1", "/b/2"}));

    // Answers bundle 0 with good bytes, and the next call ends bundle 1 as a failure.
    ASSERT_TRUE(http->CompleteNext());
    ASSERT_TRUE(http->CompleteNext());
    Frames(1);
    // The answered two are handed over while the slow third still holds the next batch.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].first, 0);
    EXPECT_TRUE(results[0].second.Ok());
    EXPECT_EQ(results[1].first, 1);
    EXPECT_FALSE(results[1].second.Ok());
    EXPECT_EQ(http->PendingCount(), 1u);
    // Two of three answers are not enough: bundle 2 is pending and bundles 3 and 4 have not been
    // asked for.
    EXPECT_EQ(http->Requests().size(), 3u);

    // Its answer sends the next batch at once, no frame between.
    ASSERT_TRUE(http->CompleteNext());
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/b/0", "/b/1", "/b/2", "/b/3", "/b/4"}));
    // The count covers requests without an answer, so the completed first batch is out of it even
    // though no frame has handed over bundle 2 yet.
    EXPECT_EQ(downloader->RequestsInFlight(), 2u);
    ASSERT_TRUE(http->CompleteNext());
    EXPECT_EQ(http->PendingCount(), 1u) << "the last batch waits for bundle 4";
    ASSERT_TRUE(http->CompleteNext());
    // Again one request, but now it is bundle 5: the answer for bundle 4 completed the second
    // batch and released the third.
    EXPECT_EQ(http->PendingCount(), 1u);
    http->CompleteAll();
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 6; }, 10));
    // The largest batch has three bundles, and batches do not overlap, so more than three requests
    // are never open at once.
    EXPECT_EQ(downloader->RequestPeak(), 3u);
    EXPECT_EQ(downloader->RequestsInFlight(), 0u);
    EXPECT_EQ(downloader->InFlightCount(), 0u);
    EXPECT_EQ(downloader->FinishedCount(BundleOrigin::Network), 5u);
    // Bundle 1 failed and so has no origin; with the five from the network this accounts for all
    // six.
    EXPECT_EQ(downloader->FinishedCount(BundleOrigin::None), 1u);
}

TEST_F(BundleBatchesTest, CachedSharedAndRepeatedBundlesTakeNoRequestAndHoldNoBatch) {
    // A separate cache object on the downloader's folder puts two bundles on disk without any
    // download.
    BundleCache cache(temp.Path() / "bundles");
    ASSERT_TRUE(cache.Store(Numbered(0).key, good));
    ASSERT_TRUE(cache.Store(Numbered(1).key, good));
    for (int i : {2, 3, 4}) http->QueueAnswer(HttpVerb::Get, PathOf(i), 200, good);
    bool single = false;
    // Puts bundle 2 under way before the batches start, so the first batch finds it already
    // requested.
    downloader->Download(Numbered(2), [&](const BundleLoad& l) { single = l.Ok(); });

    // Batch one is cached or already on its way, so batch two goes out at once, bundle 3 once.
    Run({{0, 1, 2}, {3, 3}, {4}});
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/b/2", "/b/3"}));
    http->CompleteAll();
    // Six batch results are expected, as bundle 3 stands twice and gets two completions; the
    // single download is tracked apart.
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 6 && single; }, 10));
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/b/2", "/b/3", "/b/4"}));
    std::map<int, std::vector<BundleOrigin>> origins;
    for (const auto& [i, load] : results) {
        EXPECT_TRUE(load.Ok()) << i << ": " << load.error;
        origins[i].push_back(load.origin);
    }
    EXPECT_EQ(origins[0], std::vector<BundleOrigin>{BundleOrigin::Cache});
    EXPECT_EQ(origins[1], std::vector<BundleOrigin>{BundleOrigin::Cache});
    EXPECT_EQ(origins[3], (std::vector<BundleOrigin>{BundleOrigin::Network, BundleOrigin::Network}));
    // Bundles 2, 3 and 4 count once each, although five completions were waiting for them.
    EXPECT_EQ(downloader->FinishedCount(BundleOrigin::Network), 3u) << "one finish per bundle";
}

TEST_F(BundleBatchesTest, ADownloaderGoneMidwayStartsNoLaterBatch) {
    for (int i : {0, 1}) http->QueueAnswer(HttpVerb::Get, PathOf(i), 200, good);
    Run({{0}, {1}});
    // The answer to bundle 0 would normally release the second batch. With the downloader gone it
    // must neither send bundle 1 nor run a completion.
    downloader.reset();
    http->CompleteAll();
    Frames(3);
    EXPECT_EQ(RequestedPaths(), std::vector<std::string>{"/b/0"});
    EXPECT_TRUE(results.empty());
}

// The answer is built from the good archive when the test runs, so a case can cut, alter or ignore
// those bytes.
struct FailureCase {
    const char* what;
    std::function<HttpResponse(const std::string& good)> answer;
    std::string errorPart;
};

// Defaults describe an exchange that reached the server. Transport failures pass status 0, their
// own kind and a message.
HttpResponse Answer(int status, std::string body, HttpResultKind kind = HttpResultKind::Success,
                    std::string message = {}) {
    HttpResponse r;
    r.kind = kind;
    r.statusCode = status;
    r.body = std::move(body);
    r.errorMessage = std::move(message);
    return r;
}

class BundleDownloadFailureTest : public BundleDownloaderTest,
                                  public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BundleDownloadFailureTest, IsAFailedDownloadThatLeavesNoCacheFile) {
    const auto& c = GetParam();
    http->QueueAnswer(HttpVerb::Get, kPath, c.answer(good));
    auto load = Fetch(*downloader);
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->Ok()) << c.what;
    EXPECT_NE(load->error.find(c.errorPart), std::string::npos) << c.what << ": " << load->error;
    // Checked before the retry, which does write a file.
    EXPECT_TRUE(CacheFolder().empty()) << c.what << ": nothing written, not even a temporary file";
    EXPECT_EQ(downloader->Loaded().Count(), 0u);
    EXPECT_FALSE(Platform::ContentBundleCache::InUse());

    // The failure is not remembered: the next try asks again and succeeds.
    http->QueueAnswer(HttpVerb::Get, kPath, 200, good);
    auto retry = Fetch(*downloader);
    EXPECT_TRUE(retry && retry->Ok()) << c.what;
    // One failed request and one good one: the downloader does not retry by itself, and it does
    // not hold the failure against the key.
    EXPECT_EQ(http->Requests().size(), 2u);
}

// Status, size and content are separate reasons to refuse: the 500 case carries a perfectly good
// archive, and the truncated and corrupt ones come with status 200. Each case expects its own
// error text, so a refusal for the wrong reason fails.
INSTANTIATE_TEST_SUITE_P(
    Roads, BundleDownloadFailureTest,
    ::testing::Values(
        FailureCase{"slow past the limit",
                    [](const std::string&) {
                        return Answer(0, "", HttpResultKind::TimedOut, "the request took longer than 5000 ms");
                    },
                    "timed out"},
        FailureCase{"not found", [](const std::string&) { return Answer(404, "<html>missing</html>"); }, "404"},
        FailureCase{"server error with a bundle body", [](const std::string& g) { return Answer(500, g); }, "500"},
        FailureCase{"truncated", [](const std::string& g) { return Answer(200, g.substr(0, g.size() / 2)); },
                    "unreadable bundle"},
        FailureCase{"corrupt",
                    [](const std::string& g) {
                        std::string b = g;
                        // Byte 512 starts the manifest's data, so bytes 600 to 699 spoil the
                        // manifest while the archive header before it stays valid.
                        for (std::size_t i = 600; i < 700; ++i) b[i] = char(b[i] ^ 0x5a);
                        return Answer(200, b);
                    },
                    "unreadable bundle"},
        FailureCase{"not a bundle at all", [](const std::string&) { return Answer(200, "{\"error\":true}"); },
                    "unreadable bundle"},
        FailureCase{"oversized", [](const std::string&) { return Answer(200, std::string(65 * 1024, '\0')); },
                    "answer too large"},
        FailureCase{"connection lost", [](const std::string&) {
                        return Answer(0, "", HttpResultKind::ConnectionError, "reset by peer");
                    },
                    "connection error"}),
    [](const auto& info) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "not found" becomes
        // "not_found". The cast matters because isalnum is undefined for negative char values.
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
