// The remote logger on the scripted HTTP client: record lines, flush order, bad lines, refused
// batches, crashes mid-flush and the choice of key.
#include "RemoteLogTestHelpers.h"
#include "framework/analytics/RemoteLogger.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/AppData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace AnalyticsTest {
namespace {

using namespace Ostrel::Analytics;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpResponse;
using Platform::Net::HttpResultKind;
using Platform::Net::HttpVerb;
using Platform::Log::Level;
using Json = nlohmann::json;
namespace fs = std::filesystem;

const Json kA = {{"event", "spin"}, {"chips", 100}};
// The line break inside the text matters: the log file holds one record per line, so a record must
// not be cut in two by its own content.
const Json kB = {{"event", "win"}, {"text", "line\nbreak"}};
const Json kC = {{"event", "late"}, {"ok", true}};

// A new fixture is built for each test, with its own folder, key, client and log capture. The
// client runs on demand: a request stays unanswered until the test calls Answer, so the files can
// be examined while a batch is out. The tests except the thread one call Flush themselves and
// never start the logger, which is why Log reports an error in them.
class RemoteLoggerTest : public ::testing::Test {
protected:
    // The path must be set before a logger is made, because the logger's files are looked for
    // under it.
    void SetUp() override { Platform::AppData::SetPath(folder_.Path()); }
    // The logger goes first, so that a thread still running after a failed test does not outlive
    // the folder setting.
    void TearDown() override {
        logger_.reset();
        Platform::AppData::SetPath({});
    }

    // Takes key_ and client_ as they are at the time of the call, so a test that wants another
    // client assigns it first. The emplace destroys the former logger before it builds the new
    // one; references from earlier calls are then no longer valid.
    RemoteLogger& MakeLogger(std::int32_t intervalSecs = 60) {
        RemoteLogger::InitOptions options;
        options.EndPoint = "http://search.test";
        options.SendIntervalSecs = intervalSecs;
        options.EncryptionKey = key_;
        options.IndexPrefix = "kestro";
        logger_.emplace(options, client_);
        return *logger_;
    }

    // The four files are the stages of a record. Log appends here; Flush moves the lines to the
    // in-transit file, where they stay until the answer. A batch to be retried passes through the
    // returning file on its way back here, and a refused one ends in the set-aside file.
    fs::path Pending() const { return folder_.Path() / "data4.txt"; }
    fs::path InTransit() const { return folder_.Path() / "data4t.txt"; }
    fs::path Returning() const { return folder_.Path() / "data4r.txt"; }
    fs::path SetAside() const { return folder_.Path() / "data4x.txt"; }

    // The documents of the one request now waiting for its answer.
    std::vector<Json> WaitingBatch() {
        // Exactly one request may be waiting, so a second copy of a batch in flight fails here
        // too. The check is not fatal, as the method returns a value; after a time-out it goes on
        // with what there is.
        EXPECT_TRUE(WaitUntil([&] { return client_->PendingCount() == 1; }));
        auto requests = client_->Requests();
        // The client's list also keeps requests already answered, so the waiting one is the last.
        // Without any request the result is empty, and the caller's comparison fails instead of
        // back() being called on an empty list.
        return requests.empty() ? std::vector<Json>{} : DocumentsOf(requests.back().body);
    }

    // Until the answer to the batch has been dealt with.
    void WaitSettled() {
        // Both files must be gone, since a returning batch may leave one while the other still
        // exists. It suits only batches that are settled as a whole; where a rest stays in
        // transit, the wait would time out.
        EXPECT_TRUE(WaitUntil([&] { return !fs::exists(InTransit()) && !fs::exists(Returning()); }));
    }

    // The answer is queued before the waiting request is completed, so that CompleteNext has the
    // scripted answer to hand over.
    void Answer(HttpResponse answer) {
        client_->QueueAnswer(HttpVerb::Post, "/_bulk", std::move(answer));
        EXPECT_TRUE(client_->CompleteNext());
    }

    // The body is the same for every status, so rows built with this differ in the status code
    // alone.
    static HttpResponse Status(int status) {
        HttpResponse answer;
        answer.statusCode = status;
        answer.body = R"({"items":[]})";
        return answer;
    }

    // Members are destroyed in reverse order, so the logger, declared last, goes before the log
    // capture, the client and the folder it works with.
    TestSupport::TempFolder folder_;
    Bytes key_ = TestKey();
    std::shared_ptr<FakeHttpClient> client_ = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    Platform::Log::Capture log_;
    std::optional<RemoteLogger> logger_;
};

TEST_F(RemoteLoggerTest, EachRecordIsOneFreshlySealedLine) {
    auto& logger = MakeLogger();
    logger.Log(kA.get<RemoteLogger::Record>());
    logger.Log(kA.get<RemoteLogger::Record>());
    logger.Log(kB.get<RemoteLogger::Record>());

    auto lines = LinesOf(Pending());
    ASSERT_EQ(lines.size(), 3u);
    // The same record logged twice must give two different lines, though both open to the same
    // content, as the next check shows.
    EXPECT_NE(lines[0], lines[1]);
    EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kA, kA, kB}));
    // Not started: each call says so, and keeps the record anyway.
    const std::string notRunning =
        "Tried to call Log(), but RemoteLogger is not running. Be sure to call Start() first.";
    // Comparing the whole list also proves that the three calls logged no other error.
    EXPECT_EQ(log_.Messages(Level::Error), (std::vector<std::string>(3, notRunning)));
}

TEST_F(RemoteLoggerTest, LeftoverInTransitGoesFirstAndPendingWaits) {
    // Both files are written before the logger exists, as an earlier run would leave them if it
    // ended with a batch still out.
    WriteLines(InTransit(), {Seal(kA, key_), Seal(kB, key_)});
    WriteLines(Pending(), {Seal(kC, key_)});
    auto& logger = MakeLogger();

    logger.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kB}));
    // Until the server has it, the batch stays on disk.
    EXPECT_EQ(RecordsOf(InTransit(), key_), (std::vector<Json>{kA, kB}));
    // The flush sent the leftover alone; had it joined the two files, kC would be missing here and
    // present in the batch.
    EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kC}));

    Answer(Status(200));
    WaitSettled();
    EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kC}));

    logger.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kC}));
    // The second flush has taken the pending lines over into the in-transit file, so the pending
    // file is gone even before the answer.
    EXPECT_FALSE(fs::exists(Pending()));
    Answer(Status(200));
    WaitSettled();
    EXPECT_FALSE(fs::exists(Pending()));
}

TEST_F(RemoteLoggerTest, BadLinesAreDroppedWithAReasonAndTheRestIsSent) {
    std::string tampered = Seal(kA, key_);
    // Swaps one character for another that is surely different and still in the Base64 alphabet.
    // The line therefore passes the decoding and fails only at the verification: position 60
    // starts the sixteenth group of four, so byte 45 of the sealed data changes.
    tampered[60] = tampered[60] == 'A' ? 'B' : 'A';
    // Good lines stand first and last, which shows that reading goes on after a bad one. The six
    // between them are, in order: no Base64, altered, no JSON, JSON but not an object, text that
    // is not valid UTF-8, and sealed with another key. Errors 0 to 5 follow that order, so error 5
    // is the wrong key, reported just like the altered line.
    WriteLines(InTransit(), {
                                Seal(kA, key_),
                                "not base64 at all!",
                                tampered,
                                SealBytes("SECRET-MARK is no JSON", key_),
                                SealBytes("[\"SECRET-MARK\"]", key_),
                                SealBytes("{\"bad\":\"\xFF SECRET-MARK\"}", key_),
                                Seal(kB, TestKey(99)),
                                Seal(kB, key_),
                            });
    auto& logger = MakeLogger();
    logger.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kB}));

    const std::string prefix = "Bad data deserialized from remote logging: ";
    auto errors = log_.Messages(Level::Error);
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], prefix + "the line is not Base64 text");
    EXPECT_EQ(errors[1], prefix + "Decryption fail. Verification failed.");
    EXPECT_EQ(errors[5], prefix + "Decryption fail. Verification failed.");
    // The three lines that open with the right key but hold unusable content carry the mark, so a
    // message quoting decrypted content would show it. Searching backwards from position 0 can
    // match only at the start, so the first check means "begins with the prefix".
    for (const auto& error : errors) {
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        EXPECT_EQ(error.find("SECRET-MARK"), std::string::npos) << error;
    }
    Answer(Status(200));
    WaitSettled();
}

TEST_F(RemoteLoggerTest, BatchOfOnlyBadLinesIsDroppedWithoutARequest) {
    WriteLines(InTransit(), {"###", Seal(kA, TestKey(3))});
    auto& logger = MakeLogger();
    logger.Flush();
    // No wait is needed: with nothing left to send there is no answer to come, and the file is
    // already gone when Flush returns.
    EXPECT_FALSE(fs::exists(InTransit()));
    EXPECT_EQ(client_->Requests().size(), 0u);
    EXPECT_EQ(log_.Messages(Level::Error).size(), 2u);
}

// Whatever keeps the server from accepting a batch puts it back, sealed afresh, behind the
// records logged meanwhile; only an accepted batch is dropped. Either way no second copy of the
// batch is sent while its answer is awaited.
TEST_F(RemoteLoggerTest, OnlyAnAcceptedBatchIsDropped) {
    auto failure = [](HttpResultKind kind) {
        HttpResponse answer;
        answer.kind = kind;
        answer.errorMessage = "scripted";
        return answer;
    };
    // Accepted batches vanish, retried ones return to the pending file, and set-aside ones move to
    // data4x.txt and are not sent again.
    enum class Outcome { Accepted, Retried, SetAside };
    struct Row {
        std::string name;
        HttpResponse answer;
        Outcome outcome;
    };
    // Transport failures, 5xx and 429 can pass, so those batches are tried again. 400, 404 and 413
    // stand for a request the server would refuse each time, and retrying it would hold up the
    // records behind it.
    const std::vector<Row> rows = {
        {"200", Status(200), Outcome::Accepted},
        {"201 without body", [] { HttpResponse a; a.statusCode = 201; return a; }(), Outcome::Accepted},
        {"timed out", failure(HttpResultKind::TimedOut), Outcome::Retried},
        {"connection error", failure(HttpResultKind::ConnectionError), Outcome::Retried},
        {"protocol error", failure(HttpResultKind::ProtocolError), Outcome::Retried},
        {"cancelled", failure(HttpResultKind::Cancelled), Outcome::Retried},
        {"503", Status(503), Outcome::Retried},
        {"500", Status(500), Outcome::Retried},
        {"429", Status(429), Outcome::Retried},
        {"400", Status(400), Outcome::SetAside},
        {"413", Status(413), Outcome::SetAside},
        {"404", Status(404), Outcome::SetAside},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(Pending());
        fs::remove(SetAside());
        // A new client per row makes the request count below start from zero. It has to be in
        // place before MakeLogger, which hands it to the logger.
        client_ = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
        auto& logger = MakeLogger();
        logger.Log(kA.get<RemoteLogger::Record>());
        logger.Log(kB.get<RemoteLogger::Record>());
        logger.Flush();
        EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kB}));
        // Lines and ids are noted now, because the in-transit file is gone once the answer has
        // been dealt with.
        const auto sentLines = LinesOf(InTransit());
        const auto sentIds = BulkIdsOf(client_->Requests().back().body);

        logger.Log(kC.get<RemoteLogger::Record>());
        logger.Flush(); // the batch still waits for its answer
        Answer(row.answer);
        WaitSettled();

        if (row.outcome == Outcome::Retried) {
            // kC was logged while the batch was out and stands first; the returned batch is
            // appended behind it in its own order.
            EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kC, kA, kB}));
            auto lines = LinesOf(Pending());
            ASSERT_EQ(lines.size(), 3u);
            // The records are the same but the text differs from what was sent, so the lines were
            // sealed again and not copied.
            EXPECT_NE(lines[1], sentLines[0]);
            EXPECT_NE(lines[2], sentLines[1]);
            EXPECT_TRUE(log_.Contains(Level::Warning, "Remote log batch of 2 records not accepted"));
        } else {
            EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kC}));
        }
        if (row.outcome == Outcome::SetAside) {
            EXPECT_EQ(RecordsOf(SetAside(), key_), (std::vector<Json>{kA, kB}));
            // The refusal is logged just after the files move.
            EXPECT_TRUE(WaitUntil([&] {
                return log_.Contains(Level::Error, "Remote log batch of 2 records refused, set aside in data4x.txt");
            }));
        } else {
            EXPECT_FALSE(fs::exists(SetAside()));
        }

        logger.Flush();
        const auto expected = row.outcome == Outcome::Retried ? std::vector<Json>{kC, kA, kB} : std::vector<Json>{kC};
        EXPECT_EQ(WaitingBatch(), expected);
        // One request for the batch and one for the flush just made. A third would mean that the
        // flush during the wait had sent something.
        EXPECT_EQ(client_->Requests().size(), 2u);
        if (row.outcome == Outcome::Retried) {
            const auto retriedIds = BulkIdsOf(client_->Requests().back().body);
            ASSERT_EQ(retriedIds.size(), 3u);
            // The first id belongs to kC, which was not in the first try, so the comparison starts
            // at the second.
            EXPECT_EQ(std::vector<std::string>(retriedIds.begin() + 1, retriedIds.end()), sentIds)
                << "a retry carries the ids of the first try";
        }
        Answer(Status(200));
        WaitSettled();
        // The logger ends before the capture is cleared, so that no message of this row can
        // satisfy a check in the next.
        logger_.reset();
        log_.Clear();
    }
}

// Refused batches never come back, and their file stays bounded: the oldest lines go first.
TEST_F(RemoteLoggerTest, RefusedBatchesAreSetAsideWithinABound) {
    auto& logger = MakeLogger();
    // Each record line is about 150 bytes; enough refused batches to pass the bound twice.
    const std::string filler(40, 'x');
    std::size_t logged = 0;
    int lastValue = 0;
    // Goes on until the file exists, is at least half full, and enough records were logged to fill
    // the bound about twice at 150 bytes each. The existence test comes first because file_size
    // throws for a missing file.
    while (!fs::exists(SetAside()) || fs::file_size(SetAside()) < RemoteLogger::SET_ASIDE_MAX_BYTES / 2 ||
           logged < 2 * RemoteLogger::SET_ASIDE_MAX_BYTES / 150) {
        // Records are numbered from 1 without gaps, so the numbers left in the file tell exactly
        // which ones were dropped.
        for (std::size_t i = 0; i < RemoteLogger::MAX_BATCH_RECORDS; ++i)
            logger.Log(Json{{"n", ++lastValue}, {"f", filler}}.get<RemoteLogger::Record>());
        logged += RemoteLogger::MAX_BATCH_RECORDS;
        logger.Flush();
        // Fatal on purpose: without a full batch the loop could go on with no progress.
        ASSERT_EQ(WaitingBatch().size(), RemoteLogger::MAX_BATCH_RECORDS);
        Answer(Status(413));
        WaitSettled();
        EXPECT_FALSE(fs::exists(Pending())) << "a refused batch does not come back";
    }
    EXPECT_LE(fs::file_size(SetAside()), RemoteLogger::SET_ASIDE_MAX_BYTES);
    const auto kept = RecordsOf(SetAside(), key_);
    ASSERT_FALSE(kept.empty());
    EXPECT_LT(kept.size(), logged);
    EXPECT_EQ(kept.back()["n"], lastValue) << "the newest refusals are kept";
    // The last number and the count fix the first one if only the oldest were dropped: with 1000
    // logged and 400 kept, the file must begin at 601.
    EXPECT_EQ(kept.front()["n"].get<int>(), lastValue - static_cast<int>(kept.size()) + 1);
    // Looks for one message with a count other than zero; refusals that dropped nothing report "(0
    // set-aside" and do not qualify.
    bool countedDrops = false;
    for (const auto& line : log_.Messages(Level::Error))
        countedDrops = countedDrops || (line.find(" set-aside records dropped") != std::string::npos &&
                                        line.find("(0 set-aside") == std::string::npos);
    EXPECT_TRUE(countedDrops) << "a log line counts the dropped records";
    EXPECT_EQ(client_->Requests().size(), logged / RemoteLogger::MAX_BATCH_RECORDS) << "no batch was sent twice";
}

// One request carries at most MAX_BATCH_RECORDS; the rest goes in the following flushes, before
// records logged later.
TEST_F(RemoteLoggerTest, OneRequestCarriesAtMostTheBatchCap) {
    auto& logger = MakeLogger();
    // Three more than fit into one request, so that a small rest is left over.
    const std::size_t total = RemoteLogger::MAX_BATCH_RECORDS + 3;
    for (std::size_t i = 0; i < total; ++i) logger.Log(Json{{"n", i}}.get<RemoteLogger::Record>());
    logger.Flush();
    auto first = WaitingBatch();
    ASSERT_EQ(first.size(), RemoteLogger::MAX_BATCH_RECORDS);
    EXPECT_EQ(first.front()["n"], 0);
    Answer(Status(200));
    // WaitSettled would not do here: after the answer the three unsent records remain in the
    // in-transit file. No request may be waiting either, as the rest goes out only with the next
    // flush.
    ASSERT_TRUE(WaitUntil([&] { return client_->PendingCount() == 0 && RecordsOf(InTransit(), key_).size() == 3; }));

    logger.Log(kC.get<RemoteLogger::Record>());
    logger.Flush();
    // The rest is sent alone although kC is already pending and there is room for it; kC needs a
    // further flush.
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{{{"n", total - 3}}, {{"n", total - 2}}, {{"n", total - 1}}}));
    Answer(Status(200));
    WaitSettled();
    logger.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kC}));
    Answer(Status(200));
    WaitSettled();
    EXPECT_FALSE(fs::exists(Pending()));
}

// A retry after a time-out in which the server kept the batch must not store it again: the ids
// travel with the stored records, through a restart too, and lines of the older layout are
// still read, shipped and given an id that they keep from then on.
TEST_F(RemoteLoggerTest, RecordsKeepTheirIdsAcrossTriesAndRestarts) {
    // A line sealed straight from the record carries no id, which is how the older layout looks.
    WriteLines(Pending(), {Seal(kA, key_)});
    auto& logger = MakeLogger();
    logger.Log(kB.get<RemoteLogger::Record>());
    const auto storedIds = UidsOf(Pending(), key_);
    ASSERT_EQ(storedIds.size(), 2u);
    EXPECT_EQ(storedIds[0], "") << "the older layout has no id";
    EXPECT_FALSE(storedIds[1].empty());

    logger.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kB}));
    const auto firstIds = BulkIdsOf(client_->Requests().back().body);
    ASSERT_EQ(firstIds.size(), 2u);
    // kB got its id when it was logged, and the request uses that one. kA gets its id only when it
    // is sent.
    EXPECT_EQ(firstIds[1], storedIds[1]);
    HttpResponse timedOut;
    timedOut.kind = HttpResultKind::TimedOut;
    Answer(timedOut);
    WaitSettled();
    EXPECT_EQ(UidsOf(Pending(), key_), firstIds) << "the returned records keep the ids they were sent with";

    // Dropping the logger leaves the file as the only place from which the ids can come.
    logger_.reset();
    auto& restarted = MakeLogger();
    restarted.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kB}));
    EXPECT_EQ(BulkIdsOf(client_->Requests().back().body), firstIds);
    Answer(Status(200));
    WaitSettled();
}

TEST_F(RemoteLoggerTest, CrashWhileWaitingForTheAnswerLosesNothing) {
    auto& logger = MakeLogger();
    logger.Log(kA.get<RemoteLogger::Record>());
    logger.Log(kB.get<RemoteLogger::Record>());
    logger.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kB}));
    const auto sentLines = LinesOf(InTransit());

    // Stands in for the crash: the logger ends while its request is open. The cancellation that
    // follows must find nobody to act on it, so the batch stays in transit line for line, not
    // resealed or moved back.
    logger_.reset(); // gone before the answer came
    client_->CancelPending();
    EXPECT_EQ(LinesOf(InTransit()), sentLines);
    EXPECT_FALSE(fs::exists(Pending()));

    client_ = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    auto& restarted = MakeLogger();
    restarted.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kB}));
    Answer(Status(200));
    WaitSettled();
    EXPECT_FALSE(fs::exists(Pending()));
}

// A crash while a refused batch goes back leaves the scratch file; the next start finishes or
// undoes that step so that every record is kept exactly once.
TEST_F(RemoteLoggerTest, InterruptedReturnIsFinishedOrUndoneAtStart) {
    const auto batchLines = std::vector<std::string>{Seal(kA, key_), Seal(kB, key_)};
    const auto pendingLine = Seal(kC, key_);
    struct Row {
        std::string name;
        bool inTransitLeft;
        std::string scratch;
        std::vector<Json> pending;
        std::vector<Json> inTransit;
    };
    // The scratch file holds the pending lines followed by the resealed batch, and the in-transit
    // file decides what becomes of it. While that file exists, the scratch is thrown away, even
    // when complete: keeping both would store kA and kB twice. Once it is gone, the scratch is the
    // only copy of the batch and replaces the pending file.
    const std::vector<Row> rows = {
        {"scratch written in part", true, pendingLine + "\n" + batchLines[0].substr(0, 20), {kC}, {kA, kB}},
        {"scratch complete, batch still there", true,
         pendingLine + "\n" + Seal(kA, key_) + "\n" + Seal(kB, key_) + "\n", {kC}, {kA, kB}},
        {"batch dropped", false, pendingLine + "\n" + Seal(kA, key_) + "\n" + Seal(kB, key_) + "\n",
         {kC, kA, kB}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WriteLines(Pending(), {pendingLine});
        if (row.inTransitLeft) WriteLines(InTransit(), batchLines);
        // Written as raw text because the first row ends in the middle of a line, without a line
        // break.
        folder_.Write("data4r.txt", row.scratch);

        // The constructor alone must do the repair; neither Flush nor Start is called.
        MakeLogger();
        EXPECT_FALSE(fs::exists(Returning()));
        EXPECT_EQ(RecordsOf(Pending(), key_), row.pending);
        EXPECT_EQ(fs::exists(InTransit()) ? RecordsOf(InTransit(), key_) : std::vector<Json>{}, row.inTransit);
        logger_.reset();
        fs::remove(Pending());
        fs::remove(InTransit());
    }
}

TEST_F(RemoteLoggerTest, RecordCutShortByACrashDoesNotSpoilTheNext) {
    // The second line stops after 30 characters without a line break. If the next record were
    // appended directly, it would merge with the stump and be lost as well.
    folder_.Write("data4.txt", Seal(kA, key_) + "\n" + Seal(kB, key_).substr(0, 30));
    auto& logger = MakeLogger();
    logger.Log(kC.get<RemoteLogger::Record>());
    logger.Flush();
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA, kC}));
    EXPECT_EQ(log_.Messages(Level::Error).size(), 2u); // not running, and the cut line
    Answer(Status(200));
    WaitSettled();
}

TEST_F(RemoteLoggerTest, ThreadFlushesAtOnceThenEveryInterval) {
    // One second between flushes keeps the wait for the second batch short. Flush is never called
    // here, so both batches come from the thread.
    auto& logger = MakeLogger(1);
    logger.Log(kA.get<RemoteLogger::Record>());
    logger.Start();
    logger.Start(); // already running: no second thread
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kA}));
    Answer(Status(200));
    WaitSettled();

    // Removes the error that the Log call before Start caused, so that the check below sees only
    // what a running logger reports.
    log_.Clear();
    logger.Log(kB.get<RemoteLogger::Record>());
    EXPECT_TRUE(log_.Messages(Level::Error).empty());
    EXPECT_EQ(WaitingBatch(), (std::vector<Json>{kB}));
    Answer(Status(200));
    WaitSettled();

    logger.Stop();
    logger.Stop();
    // After Stop the record is still written to the pending file, but no request follows.
    logger.Log(kC.get<RemoteLogger::Record>());
    EXPECT_TRUE(log_.Contains(Level::Error, "RemoteLogger is not running"));
    EXPECT_EQ(client_->Requests().size(), 2u);
    EXPECT_EQ(RecordsOf(Pending(), key_), (std::vector<Json>{kC}));
}

TEST_F(RemoteLoggerTest, KeyComesFromTheOptionsOrTheSetting) {
    const std::string settingKey = Ostrel::Cryptography::Base64::Encode(TestKey(42));
    {
        // The options carry no key here, so the setting must supply it. Opening the file with
        // TestKey(42) proves which key sealed the line.
        ScopedEnv env(RemoteLogger::KEY_SETTING, settingKey.c_str());
        RemoteLogger::InitOptions options;
        options.EndPoint = "http://search.test";
        RemoteLogger logger(options, client_);
        logger.Log(kA.get<RemoteLogger::Record>());
        EXPECT_EQ(RecordsOf(Pending(), TestKey(42)), (std::vector<Json>{kA}));
    }
    struct Row {
        std::string name;
        // A null pointer stands for an unset variable. The others point into strings declared
        // before the table, which must outlive it.
        const char* setting;
        std::optional<Bytes> key;
        std::string message;
    };
    const std::string noKey = "RemoteLogger has no logging key: pass InitOptions::EncryptionKey or set "
                              "KESTRO_REMOTE_LOG_KEY to the Base64 of 32 bytes.";
    const std::string badSetting = "The setting KESTRO_REMOTE_LOG_KEY is not the Base64 of 32 bytes.";
    const std::string shortKey = Ostrel::Cryptography::Base64::Encode(Bytes(31, 1));
    // An empty setting counts as none, while an unusable one has its own message. In the last row
    // the setting is good but the key in the options is a byte short: the options win, and there
    // is no falling back to the setting.
    const std::vector<Row> rows = {
        {"no setting", nullptr, std::nullopt, noKey},
        {"empty setting", "", std::nullopt, noKey},
        {"setting not Base64", "SECRET-MARK!", std::nullopt, badSetting},
        {"setting of 31 bytes", shortKey.c_str(), std::nullopt, badSetting},
        {"key of 31 bytes", settingKey.c_str(), Bytes(31, 1), "Key must be of length 32"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedEnv env(RemoteLogger::KEY_SETTING, row.setting);
        RemoteLogger::InitOptions options;
        options.EndPoint = "http://search.test";
        options.EncryptionKey = row.key;
        try {
            RemoteLogger logger(options, client_);
            ADD_FAILURE() << "started without a usable key";
        } catch (const Ostrel::Exceptions::OstrelException& error) {
            // The whole message is compared, so the text of a bad setting cannot appear in it.
            EXPECT_EQ(error.what(), row.message);
        }
    }
}

} // namespace
} // namespace AnalyticsTest
