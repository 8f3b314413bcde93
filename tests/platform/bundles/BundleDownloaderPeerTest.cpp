// The downloader through the real libcurl client against the simulator's content server, whose
// bundles GNU tar makes from generated pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/bundles/BundleDownloader.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/ContentBundleCache.h"
#include "support/EngineFixture.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "support/TempFolder.h"

using namespace Platform::Bundles;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPath = "/AssetBundles/1.0.0.3/Android/art/machineicons/luckysevens";

class BundleDownloaderPeerTest : public TestSupport::EngineFixture {
protected:
    // The simulator must run before its base address is read. The 500 ms timeout is set before the
    // downloader is made and is far below the 3000 ms delay of the slow case, so that case ends
    // quickly.
    void SetUp() override {
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator.BaseUrl());
        limits.timeout = std::chrono::milliseconds(500);
        downloader = Make();
    }
    // Loaded bundles hold the shared content cache, so the downloader goes before that cache's
    // state is reset for the next test.
    void TearDown() override {
        downloader.reset();
        Platform::ContentBundleCache::ResetForTests();
    }

    // Each downloader made here uses the same folder, which lets a second one find the files of
    // the first. Call it again after changing the limits, as the failure test does.
    std::unique_ptr<BundleDownloader> Make() {
        return std::make_unique<BundleDownloader>(engine, http, BundleCache(temp.Path() / "bundles"), limits);
    }

    // Tells the simulator which bundle to offer at the path, and optionally how to spoil or delay
    // it. The assertion on the status ends only this helper, not the calling test.
    void Serve(const std::string& fault = {}, int delayMs = 0) {
        nlohmann::json body{{"path", kPath},
                            {"sprites", {{{"name", "tallButton"}, {"width", 12}, {"height", 24}},
                                         {{"name", "squareButton"}, {"width", 16}, {"height", 16}}}},
                            {"fault", fault},
                            {"delayMs", delayMs}};
        auto [status, answer] = admin->Call("POST", "/content/bundle", body.dump());
        ASSERT_EQ(status, 200) << answer;
    }

    // Steps frames, in real time, until the completion ran (at most ten seconds).
    std::optional<BundleLoad> Fetch() {
        std::optional<BundleLoad> result;
        downloader->Download({simulator.BaseUrl() + kPath, "iconsluckysevens1.0.0.3",
                              Hash128::Of("iconsluckysevens1.0.0.3")},
                             [&](const BundleLoad& load) { result = load; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The answer comes from another process in real time, so stepping frames alone could use
        // up the loop before it arrives; the short sleep leaves room for it.
        while (!result && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(result) << "no completion within ten seconds";
        return result;
    }

    std::size_t BundleRequests() const {
        std::size_t n = 0;
        // The comparison adds one for each matching path, so requests for other addresses do not
        // count.
        for (const auto& r : admin->Requests()) n += r.path == kPath;
        return n;
    }

    bool CacheEmpty() const {
        std::error_code ec;
        // A folder that was never created counts as empty, since a failed download need not have
        // made one.
        return !fs::exists(temp.Path() / "bundles", ec) || fs::is_empty(temp.Path() / "bundles", ec);
    }

    // Port 0 asks the system for a free port, so runs side by side do not collide and the address
    // is known only after the start.
    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    TestSupport::TempFolder temp;
    std::shared_ptr<Platform::Net::CurlHttpClient> http = std::make_shared<Platform::Net::CurlHttpClient>();
    DownloadLimits limits;
    std::unique_ptr<BundleDownloader> downloader;
};

TEST_F(BundleDownloaderPeerTest, ABundleOfGeneratedPicturesLoadsAndASecondStartMakesNoRequest) {
    Serve();
    auto load = Fetch();
    ASSERT_TRUE(load && load->Ok()) << (load ? load->error : "");
    EXPECT_EQ(load->origin, BundleOrigin::Network);
    auto tall = load->bundle->LoadSprite("tallButton");
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->size.x, 12);
    EXPECT_EQ(tall->size.y, 24);
    EXPECT_TRUE(load->bundle->LoadSprite("squareButton"));
    EXPECT_EQ(BundleRequests(), 1u);

    // Without a new downloader the bundle would still be loaded in memory, and the cache file
    // would not be put to use.
    downloader.reset();
    downloader = Make();
    auto second = Fetch();
    ASSERT_TRUE(second && second->Ok());
    EXPECT_EQ(second->origin, BundleOrigin::Cache);
    EXPECT_EQ(BundleRequests(), 1u) << "a cached bundle is not requested again";
}

// One way for a download to go wrong: what the server does, how long it waits, how large an answer
// is accepted, and a piece of the error text expected.
struct PeerFailure {
    const char* fault;
    int delayMs;
    std::size_t maxBundleBytes;
    const char* errorPart;
};

class BundleDownloaderPeerFailureTest : public BundleDownloaderPeerTest,
                                        public ::testing::WithParamInterface<PeerFailure> {};

TEST_P(BundleDownloaderPeerFailureTest, FailsAndCachesNothing) {
    const auto& c = GetParam();
    limits.bundle.maxBundleBytes = c.maxBundleBytes;
    // The downloader from the set-up was made with the default bundle limit, so a new one is
    // needed for the limit of this case.
    downloader = Make();
    Serve(c.fault, c.delayMs);
    auto load = Fetch();
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->Ok());
    EXPECT_NE(load->error.find(c.errorPart), std::string::npos) << load->error;
    EXPECT_TRUE(CacheEmpty());
}

// The limit is 1 MiB except in the last case, where 1024 bytes cannot hold the archive: two
// headers alone take that much.
INSTANTIATE_TEST_SUITE_P(Roads, BundleDownloaderPeerFailureTest,
                         ::testing::Values(PeerFailure{"fail", 0, 1u << 20, "HTTP status 500"},
                                           PeerFailure{"truncate", 0, 1u << 20, "connection error"},
                                           PeerFailure{"corrupt", 0, 1u << 20, "unreadable bundle"},
                                           PeerFailure{"", 3000, 1u << 20, "timed out"},
                                           PeerFailure{"", 0, 1024, "answer too large"}),
                         [](const auto& info) {
                             // The slow and oversized cases both have an empty fault, which would
                             // make an invalid test name, so they are told apart by delay and
                             // limit first.
                             if (info.param.delayMs) return std::string("slow");
                             if (info.param.maxBundleBytes < 4096) return std::string("oversized");
                             return std::string(info.param.fault);
                         });

TEST_F(BundleDownloaderPeerTest, AnAddressTheServerDoesNotKnowIsAFailedDownload) {
    // Nothing was served beforehand, and each test has its own simulator, so the path is unknown
    // to it.
    auto load = Fetch();
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->Ok());
    EXPECT_EQ(load->statusCode, 404);
    EXPECT_TRUE(CacheEmpty());
}

} // namespace
