// The remote logger through the libcurl client against the simulator acting as search server:
// the bulk body read by an independent JSON reader (Python's), its content type, refused
// batches sent again, and the logger's thread.
#include "RemoteLogTestHelpers.h"
#include "framework/analytics/ElasticSearchAdaptor.h"
#include "framework/analytics/RemoteLogger.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/AppData.h"
#include "support/ChildProcess.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

namespace AnalyticsTest {
namespace {

using namespace Ostrel::Analytics;
using TestSupport::SimulatorAnswer;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Python checks the NDJSON framing and the action lines, then prints what it read.
const char* kReadBulk =
    "import json,re,sys\n"
    "body = sys.stdin.buffer.read().decode('utf-8')\n"
    "assert body.endswith('\\n'), 'no final line break'\n"
    "assert '\\r' not in body, 'carriage return'\n"
    "lines = body[:-1].split('\\n')\n"
    "assert len(lines) % 2 == 0, 'odd number of lines'\n"
    "out = []\n"
    "for i in range(0, len(lines), 2):\n"
    "    action = json.loads(lines[i], object_pairs_hook=lambda p: p)\n"
    "    assert len(action) == 1 and action[0][0] == 'create', 'not one create action'\n"
    "    target = action[0][1]\n"
    "    assert [k for k, _ in target] == ['_index', '_type', '_id'], 'action members'\n"
    "    target = dict(target)\n"
    "    assert target['_type'] == 'logs', 'type'\n"
    "    assert re.fullmatch('[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}', target['_id']), 'id'\n"
    "    document = json.loads(lines[i + 1])\n"
    "    assert isinstance(document, dict), 'document is not an object'\n"
    "    out.append({'index': target['_index'], 'id': target['_id'], 'document': document})\n"
    "sys.stdout.write(json.dumps(out))\n";

// Feeds the body to the script on standard input. If Python rejects it, the test is marked failed
// and an empty array is returned, so the caller's size check stops there instead of parsing
// missing output.
Json ReadByPython(const std::string& body) {
    auto result = TestSupport::RunChild({"python3", "-c", kReadBulk}, body, std::chrono::seconds(20));
    EXPECT_TRUE(result.started) << result.errors;
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << "python refused the body:\n" << body << "\n" << result.errors;
    return result.exitCode == 0 ? Json::parse(result.output) : Json::array();
}

const Json kA = {{"event", "spin"}, {"chips", 100}};
// Holds a quote, a backslash, a line break and a tab, which JSON must escape; a raw line break
// would also tear the bulk body apart.
const Json kB = {{"event", "win"}, {"text", "quote \" back \\ line\nbreak\ttab"}};
const Json kC = {{"event", "stop"}};

// Gives each test its own simulator process and data folder. Tests that do not start the logger's
// thread decide with Flush when a batch is sent.
class RemoteLoggerPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer_.Start()) << peer_.Error();
        admin_.emplace(peer_.BaseUrl());
        // Must come before a logger is made, so that its record files land in the temporary
        // folder.
        Platform::AppData::SetPath(folder_.Path());
    }
    void TearDown() override {
        // The logger goes first, while the data path still points at the folder it works in.
        logger_.reset();
        Platform::AppData::SetPath({});
    }

    // The returned reference lasts until the next call or reset, because emplace destroys the
    // logger held before.
    RemoteLogger& MakeLogger(std::int32_t intervalSecs = 60) {
        RemoteLogger::InitOptions options;
        options.EndPoint = peer_.BaseUrl();
        options.SendIntervalSecs = intervalSecs;
        options.EncryptionKey = key_;
        options.IndexPrefix = "kestro-test";
        logger_.emplace(options, client_);
        return *logger_;
    }

    std::vector<TestSupport::RecordedRequest> BulkRequests() const {
        std::vector<TestSupport::RecordedRequest> bulk;
        for (auto& request : admin_->Requests())
            if (request.path == "/_bulk") bulk.push_back(std::move(request));
        return bulk;
    }

    // The request count reached and its answer dealt with.
    bool WaitForAnswered(std::size_t requests) {
        // Seeing the request is not enough, since the simulator records it before the logger has
        // handled the answer. The files checked second are gone once that is done. Each wait has
        // its own limit of ten seconds.
        return WaitUntil([&] { return BulkRequests().size() >= requests; }) &&
               WaitUntil([&] { return !fs::exists(InTransit()) && !fs::exists(folder_.Path() / "data4r.txt"); });
    }

    // Holds the records still to be shipped: a refused batch returns here, and after a successful
    // one the file is gone.
    fs::path Pending() const { return folder_.Path() / "data4.txt"; }
    fs::path InTransit() const { return folder_.Path() / "data4t.txt"; }

    // Port 0 lets the system choose a free port, so test runs side by side do not collide.
    TestSupport::PeerProcess peer_{"simulator.js", {"--port", "0"}};
    // Filled in by SetUp, because the address is known only once the simulator has started.
    std::optional<TestSupport::SimulatorAdmin> admin_;
    TestSupport::TempFolder folder_;
    // The logger seals its files with this key and the tests open them with it, so both must use
    // the same one.
    Bytes key_ = TestKey();
    std::shared_ptr<Platform::Net::CurlHttpClient> client_ = std::make_shared<Platform::Net::CurlHttpClient>();
    // Declared last and so destroyed first, before the client, the folder and the simulator it
    // depends on.
    std::optional<RemoteLogger> logger_;
};

TEST_F(RemoteLoggerPeerTest, BulkBodyIsNdjsonThatAnIndependentReaderAccepts) {
    admin_->Route("POST", "/_bulk",
                  SimulatorAnswer::Json({{"items", {{{"create", {{"status", 201}}}}, {{"create", {{"status", 201}}}}}}}));
    // The third record holds characters of two, three and four UTF-8 bytes, nested values and
    // control characters. Its number is 2^53 + 1, which a double cannot hold: read as one it would
    // come back as 9007199254740992.
    const std::vector<Json> records = {
        kA,
        kB,
        {{"unicode", "Jos\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xB0"},
         {"nested", {{"list", {1, 2.5, nullptr, true, {{"deep", "x"}}}}}},
         {"big", 9007199254740993LL},
         {"control", std::string("\x01\x1F", 2)}},
    };
    auto& logger = MakeLogger();
    for (const auto& record : records) logger.Log(record.get<RemoteLogger::Record>());
    // The name is taken before and after the send, since midnight UTC may fall between the two.
    const std::string dayBefore = ElasticSearchAdaptor::IndexName("kestro-test", std::chrono::system_clock::now());
    logger.Flush();
    ASSERT_TRUE(WaitForAnswered(1));
    const std::string dayAfter = ElasticSearchAdaptor::IndexName("kestro-test", std::chrono::system_clock::now());

    auto requests = BulkRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-ndjson");
    const Json read = ReadByPython(requests[0].body);
    ASSERT_EQ(read.size(), records.size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(read[i]["document"], records[i]) << i;
        const std::string index = read[i]["index"];
        EXPECT_TRUE(index == dayBefore || index == dayAfter) << index;
        EXPECT_EQ(index, read[0]["index"]);
        ids.insert(read[i]["id"].get<std::string>());
    }
    // Each record needs an id of its own; equal ones would merge in the set.
    EXPECT_EQ(ids.size(), records.size());
    EXPECT_FALSE(fs::exists(Pending()));
}

TEST_F(RemoteLoggerPeerTest, RefusedBatchIsSentAgainAtTheNextFlush) {
    struct Row {
        std::string name;
        SimulatorAnswer refusal;
    };
    const std::vector<Row> rows = {
        {"503", SimulatorAnswer::Json({{"error", "unavailable"}}, 503)},
        {"dropped connection", SimulatorAnswer::Text("").Fault("drop")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the routes and requests of the previous row, so the counts below start from zero
        // again.
        admin_->Reset();
        admin_->Route("POST", "/_bulk", row.refusal);
        // Routes for the same path are used up in the order given: the refusal meets the first
        // flush, this answer the second.
        admin_->Route("POST", "/_bulk", SimulatorAnswer::Json({{"items", Json::array()}}));
        // libcurl sends again by itself when a reused connection drops; a fresh client has none.
        client_ = std::make_shared<Platform::Net::CurlHttpClient>();
        auto& logger = MakeLogger();
        logger.Log(kA.get<RemoteLogger::Record>());
        logger.Log(kB.get<RemoteLogger::Record>());

        logger.Flush();
        ASSERT_TRUE(WaitForAnswered(1));
        // The refused records are back in the pending file, in their first order and still sealed
        // with the key.
        EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kA, kB}));

        logger.Flush();
        ASSERT_TRUE(WaitForAnswered(2));
        auto requests = BulkRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(DocumentsOf(requests[1].body), (std::vector<Json>{kA, kB}));
        // The second attempt must carry the same documents, with nothing lost, doubled or
        // reordered.
        EXPECT_EQ(DocumentsOf(requests[0].body), DocumentsOf(requests[1].body));
        EXPECT_FALSE(fs::exists(Pending()));
        // Ends this row's logger before the next row resets the simulator and swaps the client.
        logger_.reset();
    }
}

// A refusal for good (the batch is malformed or too large) must not block the records behind it.
TEST_F(RemoteLoggerPeerTest, BatchRefusedForGoodIsSetAsideAndShippingGoesOn) {
    // Unlike the 503 above, these statuses will not change on a second try, so the batch must not
    // return to the pending file.
    for (int status : {400, 413}) {
        SCOPED_TRACE(status);
        admin_->Reset();
        // Removes what the previous status left, so the check below sees this pass's records
        // alone; on the first pass there is nothing to remove, which is no error.
        fs::remove(folder_.Path() / "data4x.txt");
        admin_->Route("POST", "/_bulk", SimulatorAnswer::Json({{"error", "refused"}}, status));
        admin_->Route("POST", "/_bulk", SimulatorAnswer::Json({{"items", Json::array()}}));
        client_ = std::make_shared<Platform::Net::CurlHttpClient>();
        auto& logger = MakeLogger();
        logger.Log(kA.get<RemoteLogger::Record>());
        logger.Log(kB.get<RemoteLogger::Record>());
        logger.Flush();
        ASSERT_TRUE(WaitForAnswered(1));
        EXPECT_FALSE(fs::exists(Pending()));
        // The batch is kept, not thrown away, and its lines still open with the key.
        EXPECT_EQ(RecordsOf(folder_.Path() / "data4x.txt", key_), (std::vector<Json>{kA, kB}));

        logger.Log(kC.get<RemoteLogger::Record>());
        logger.Flush();
        ASSERT_TRUE(WaitForAnswered(2));
        auto requests = BulkRequests();
        ASSERT_EQ(requests.size(), 2u);
        // Just the new record is sent; the two set aside do not travel again.
        EXPECT_EQ(DocumentsOf(requests[1].body), (std::vector<Json>{kC}));
        EXPECT_FALSE(fs::exists(Pending()));
        logger_.reset();
    }
}

// Calls no Flush: the record logged before Start goes out in the thread's first round, the next
// one when the one-second interval has passed.
TEST_F(RemoteLoggerPeerTest, ThreadShipsAtStartAndEveryIntervalUntilStopped) {
    Platform::Log::Capture log;
    admin_->Route("POST", "/_bulk", SimulatorAnswer::Json({{"items", Json::array()}}));
    auto& logger = MakeLogger(1);
    logger.Log(kA.get<RemoteLogger::Record>());
    logger.Start();
    ASSERT_TRUE(WaitForAnswered(1));
    EXPECT_EQ(DocumentsOf(BulkRequests().at(0).body), (std::vector<Json>{kA}));

    logger.Log(kB.get<RemoteLogger::Record>());
    ASSERT_TRUE(WaitForAnswered(2));
    EXPECT_EQ(DocumentsOf(BulkRequests().at(1).body), (std::vector<Json>{kB}));

    logger.Stop();
    // Emptied after Stop, so the message looked for below can only come from the Log call that
    // follows.
    log.Clear();
    logger.Log(kC.get<RemoteLogger::Record>());
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Error, "RemoteLogger is not running"));
    // A record logged after Stop is reported as an error but still written to the pending file,
    // and the unchanged request count shows that it was not sent.
    EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kC}));
    EXPECT_EQ(BulkRequests().size(), 2u);
}

} // namespace
} // namespace AnalyticsTest
