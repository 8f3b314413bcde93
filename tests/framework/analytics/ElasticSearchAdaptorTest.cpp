// The bulk sender on the scripted HTTP client: request shape, index names, answer reading and
// the sender thread's order and shutdown.
#include "RemoteLogTestHelpers.h"
#include "framework/analytics/ElasticSearchAdaptor.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"

#include <gtest/gtest.h>

#include "support/CallbackProbe.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <set>

namespace AnalyticsTest {
namespace {

using namespace Ostrel::Analytics;
using namespace std::chrono;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpResponse;
using Platform::Net::HttpResultKind;
using Platform::Net::HttpVerb;
using Json = nlohmann::json;

// Builds a UTC time point, midnight unless told otherwise. Plain calendar arithmetic on sys_days
// keeps the time zone of the test machine out of the expected names.
sys_time<milliseconds> At(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0, int ms = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss} + milliseconds{ms};
}

// Collects the responses that callbacks receive, from whichever thread.
using ResponseProbe = TestSupport::CallbackProbe<SearchServer::Response>;

TEST(ElasticSearchAdaptorTest, IndexNameIsPrefixAndUtcDate) {
    struct Row {
        std::string prefix;
        sys_time<milliseconds> at;
        std::string name;
    };
    // The last millisecond of 29 February still belongs to that day and midnight opens 1 March.
    // Month and day are padded to two digits, as in 2001.01.02.
    const std::vector<Row> rows = {
        {"kestro", At(2024, 3, 5, 12), "kestro-2024.03.05"},
        {"kestro", At(2024, 2, 29, 23, 59, 59, 999), "kestro-2024.02.29"},
        {"kestro", At(2024, 3, 1), "kestro-2024.03.01"},
        {"", At(2031, 12, 31, 8), "-2031.12.31"},
        {"a-b", At(2001, 1, 2), "a-b-2001.01.02"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ElasticSearchAdaptor::IndexName(row.prefix, row.at), row.name) << row.name;
}

// Sends three documents in one batch, then takes the recorded body apart line by line: even lines
// must be create actions, odd lines the documents.
TEST(ElasticSearchAdaptorTest, BulkRequestHoldsOneActionAndOneDocumentLineEach) {
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::Immediate);
    client->QueueAnswer(HttpVerb::Post, "/search/_bulk", 200, R"({"items":[]})");
    // The first two documents fall on one UTC day, the third on the next.
    std::atomic<int> calls{0};
    // Calls 0 and 1 give 23:59:59.998 and 23:59:59.999 on 30 June, call 2 gives midnight on 1
    // July. The expected index names therefore hold only if the clock is read for each document in
    // turn. The counter is atomic because the adaptor works with a second thread.
    auto clock = [&calls]() -> system_clock::time_point {
        const int call = calls++;
        return call < 2 ? At(2025, 6, 30, 23, 59, 59, 998 + call) : At(2025, 7, 1);
    };
    ResponseProbe probe;
    {
        ElasticSearchAdaptor adaptor("http://search.test/search", client, clock);
        // Unknown names before and after the real option must neither fail nor disturb the prefix.
        adaptor.SetOption("unknown", "x");
        adaptor.SetOption(ElasticSearchAdaptor::Option::PREFIX, "kestro");
        adaptor.SetOption("other", "ignored");
        EXPECT_EQ(adaptor.Prefix(), "kestro");
        adaptor.CreateIndices({{{"msg", "a"}}, {{"msg", "line\nbreak \"q\""}, {"n", 2}}, {{"msg", "c"}}},
                              probe.Callback());
        // Waits inside the block, because destroying the adaptor drops callbacks that have not run
        // yet.
        ASSERT_TRUE(probe.WaitFor(1));
    }

    auto requests = client->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, HttpVerb::Post);
    EXPECT_EQ(requests[0].url, "http://search.test/search/_bulk");
    // Compares the whole header set, so an additional header would fail too.
    EXPECT_EQ(requests[0].headers,
              (Platform::Net::HttpHeaders{{"Content-Type", "application/x-ndjson"}}));

    const std::string& body = requests[0].body;
    ASSERT_FALSE(body.empty());
    // The bulk format wants a line break after the last line as well.
    EXPECT_EQ(body.back(), '\n');
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < body.size();) {
        auto end = body.find('\n', start);
        lines.push_back(body.substr(start, end - start));
        start = end + 1;
    }
    // Three documents at two lines each. The line break inside the second message must travel
    // escaped, or there would be a seventh line.
    ASSERT_EQ(lines.size(), 6u);
    // The shape of a random (version 4) UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::vector<std::string> indices = {"kestro-2025.06.30", "kestro-2025.06.30", "kestro-2025.07.01"};
    std::set<std::string> ids;
    for (std::size_t i = 0; i < 3; ++i) {
        // The ordered variant keeps members as they were written; the plain json type sorts its
        // keys, which would hide the order checked below.
        auto action = nlohmann::ordered_json::parse(lines[2 * i]);
        ASSERT_EQ(action.size(), 1u);
        const auto& create = action.at("create");
        std::vector<std::string> names;
        for (auto it = create.begin(); it != create.end(); ++it) names.push_back(it.key());
        EXPECT_EQ(names, (std::vector<std::string>{"_index", "_type", "_id"}));
        EXPECT_EQ(create.at("_index"), indices[i]);
        EXPECT_EQ(create.at("_type"), "logs");
        const std::string id = create.at("_id");
        EXPECT_TRUE(std::regex_match(id, guid)) << id;
        ids.insert(id);
    }
    // A repeated id would collapse in the set and leave fewer than three.
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(DocumentsOf(body),
              (std::vector<Json>{{{"msg", "a"}}, {{"msg", "line\nbreak \"q\""}, {"n", 2}}, {{"msg", "c"}}}));
    // The callback must run on the sender's thread, not on the one that asked for the documents to
    // be stored.
    EXPECT_NE(probe.Threads().at(0), std::this_thread::get_id());
}

// An answer that arrived; kind keeps its default, and the headers are optional because just one
// test looks at them.
HttpResponse Answer(int status, std::string body, Platform::Net::HttpHeaders headers = {}) {
    HttpResponse answer;
    answer.statusCode = status;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
    return answer;
}

// An exchange that broke before any status came in. The status is left alone, and the table
// expects 0 for it.
HttpResponse Failure(HttpResultKind kind) {
    HttpResponse answer;
    answer.kind = kind;
    answer.errorMessage = "scripted failure";
    return answer;
}

// Sends one document per row through a single adaptor, so the rows also show that a bad answer
// does not stop the ones after it.
TEST(ElasticSearchAdaptorTest, AnswersAreReadAsFarAsTheyGo) {
    struct Row {
        std::string name;
        HttpResponse answer;
        bool error;
        // Looked at only when error is set. A refusal such as 503 keeps the kind Success, since
        // the exchange itself worked, and carries the status; a time-out carries its kind and
        // status 0.
        HttpResultKind errorKind;
        int errorStatus;
        // Whether the body could be read as a JSON object. A 2xx answer with an unreadable body is
        // still no error.
        bool object;
        // The statuses up to the first item that cannot be read: in the second row an "index" item
        // follows the 201, so the valid item after it is left out.
        std::vector<std::int32_t> items;
    };
    const auto S = HttpResultKind::Success;
    // Some rows probe limits: 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits,
    // 100000 open brackets would exhaust a parser that recurses without a bound, and 1e999 does
    // not fit a double. The NUL is added as a char because a C string literal would end there.
    const std::vector<Row> rows = {
        {"items", Answer(200, R"({"took":3,"items":[{"create":{"status":201}},{"create":{"status":409}}]})"),
         false, S, 0, true, {201, 409}},
        {"stops at an unreadable item",
         Answer(200, R"({"items":[{"create":{"status":201}},{"index":{"status":201}},{"create":{"status":201}}]})"),
         false, S, 0, true, {201}},
        {"status not a whole number", Answer(200, R"({"items":[{"create":{"status":"201"}}]})"), false, S, 0, true, {}},
        {"status beyond 32 bits", Answer(200, R"({"items":[{"create":{"status":4294967297}}]})"), false, S, 0, true, {}},
        {"items not a list", Answer(200, R"({"items":"x"})"), false, S, 0, true, {}},
        {"not JSON", Answer(200, "<html>ok</html>"), false, S, 0, false, {}},
        {"JSON but no object", Answer(200, "[1]"), false, S, 0, false, {}},
        {"nested too deep", Answer(200, std::string(100000, '[')), false, S, 0, false, {}},
        {"number beyond a double", Answer(200, R"({"took":1e999,"items":[]})"), false, S, 0, false, {}},
        {"NUL inside", Answer(200, std::string(R"({"items":[]})") + '\0' + "x"), false, S, 0, false, {}},
        {"empty 204", Answer(204, ""), false, S, 0, false, {}},
        {"503", Answer(503, R"({"error":"busy"})"), true, S, 503, false, {}},
        {"400", Answer(400, "bad"), true, S, 400, false, {}},
        {"timed out", Failure(HttpResultKind::TimedOut), true, HttpResultKind::TimedOut, 0, false, {}},
        {"connection", Failure(HttpResultKind::ConnectionError), true, HttpResultKind::ConnectionError, 0, false, {}},
        {"protocol", Failure(HttpResultKind::ProtocolError), true, HttpResultKind::ProtocolError, 0, false, {}},
    };
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::Immediate);
    // Answers are scripted in row order and requests leave one at a time, so answer, response and
    // row share the same index.
    for (const auto& row : rows) client->QueueAnswer(HttpVerb::Post, "/_bulk", row.answer);
    ResponseProbe probe;
    ElasticSearchAdaptor adaptor("http://search.test", client);
    for (std::size_t i = 0; i < rows.size(); ++i) adaptor.CreateIndex({{"i", i}}, probe.Callback());
    ASSERT_TRUE(probe.WaitFor(rows.size()));

    auto responses = probe.Responses();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const auto& response = responses[i];
        SCOPED_TRACE(row.name);
        ASSERT_EQ(response.ErrorOccured(), row.error);
        if (row.error) {
            try {
                // The error is carried as an exception_ptr, so it has to be rethrown to reach its
                // type and fields.
                std::rethrow_exception(response.Exception);
            } catch (const SearchServerError& error) {
                EXPECT_EQ(error.Kind(), row.errorKind);
                EXPECT_EQ(error.Status(), row.errorStatus);
            } catch (...) {
                ADD_FAILURE() << "not a SearchServerError";
            }
            // The checks below concern an answer that was accepted, which an error row does not
            // have.
            continue;
        }
        EXPECT_EQ(response.ReponseCode, row.answer.statusCode);
        EXPECT_EQ(response.WebResponse::Response, row.answer.body);
        EXPECT_EQ(response.ReponseObject.has_value(), row.object);
        std::vector<std::int32_t> statuses;
        for (const auto& item : response.Items) statuses.push_back(item.Status);
        EXPECT_EQ(statuses, row.items);
    }
}

TEST(ElasticSearchAdaptorTest, EveryAnswerHeaderIsKept) {
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::Immediate);
    client->QueueAnswer(HttpVerb::Post, "/_bulk",
                        Answer(200, "{}", {{"Content-Type", "application/json"}, {"X-Took", "3"}}));
    ResponseProbe probe;
    ElasticSearchAdaptor adaptor("http://search.test", client);
    adaptor.CreateIndex({{"a", 1}}, probe.Callback());
    ASSERT_TRUE(probe.WaitFor(1));
    const auto headers = probe.Responses().at(0).Headers;
    EXPECT_EQ(headers.size(), 2u);
    // Sent as "Content-Type" and found in lower case, so the header lookup must ignore case.
    EXPECT_EQ(headers.at("content-type"), "application/json");
    EXPECT_EQ(headers.at("X-Took"), "3");
}

// On demand, a request stays open until CompleteNext is called, so the number pending shows how
// many the adaptor has under way at once.
TEST(ElasticSearchAdaptorTest, RequestsGoOneAtATimeInOrder) {
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    client->QueueAnswer(HttpVerb::Post, "/_bulk", 200, "{}");
    client->QueueAnswer(HttpVerb::Post, "/_bulk", 200, "{}");
    ResponseProbe probe;
    ElasticSearchAdaptor adaptor("http://search.test", client);
    adaptor.CreateIndex({{"n", 1}}, probe.Callback());
    adaptor.CreateIndex({{"n", 2}}, nullptr); // a missing callback is fine
    adaptor.CreateIndex({{"n", 3}}, probe.Callback());

    ASSERT_TRUE(WaitUntil([&] { return client->PendingCount() == 1; }));
    // Two more documents are queued by now, yet just the first has gone out.
    EXPECT_EQ(client->Requests().size(), 1u);
    for (int n = 1; n <= 3; ++n) {
        // The next request appears only after the previous one is completed, so back() must not be
        // read before this wait succeeds.
        ASSERT_TRUE(WaitUntil([&] { return client->PendingCount() == 1; })) << n;
        EXPECT_EQ(DocumentsOf(client->Requests().back().body), (std::vector<Json>{{{"n", n}}}));
        client->CompleteNext();
    }
    // Two, not three: the second request has no callback, so the probe hears of the first and the
    // third.
    ASSERT_TRUE(probe.WaitFor(2));
    // The third request had no scripted answer left.
    EXPECT_FALSE(probe.Responses()[0].ErrorOccured());
    EXPECT_TRUE(probe.Responses()[1].ErrorOccured());
}

// Catches the adaptor with one request unanswered and another still queued. The counter lives
// outside the block, so a callback that ran late would be counted instead of touching a dead
// variable.
TEST(ElasticSearchAdaptorTest, DestroyingWhileWaitingDropsTheCallbackAndLateAnswersAreHarmless) {
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    client->QueueAnswer(HttpVerb::Post, "/_bulk", 200, "{}");
    std::atomic<int> called{0};
    {
        ElasticSearchAdaptor adaptor("http://search.test", client);
        adaptor.CreateIndex({{"n", 1}}, [&](SearchServer::Response) { ++called; });
        adaptor.CreateIndex({{"n", 2}}, [&](SearchServer::Response) { ++called; });
        // Makes sure the first request is under way, so that the destructor really meets a waiting
        // sender.
        ASSERT_TRUE(WaitUntil([&] { return client->PendingCount() == 1; }));
    }
    // The client outlives the adaptor and still holds the open request; completing it now must
    // reach no callback.
    EXPECT_TRUE(client->CompleteNext());
    EXPECT_EQ(called, 0);
    // The queued second document was dropped with the adaptor and never sent.
    EXPECT_EQ(client->Requests().size(), 1u);
}

TEST(ElasticSearchAdaptorTest, CallbackThatThrowsLeavesTheSenderRunning) {
    // Capturing has to begin before the callback throws, or the logged text would be missed.
    Platform::Log::Capture log;
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::Immediate);
    ResponseProbe probe;
    ElasticSearchAdaptor adaptor("http://search.test", client);
    adaptor.CreateIndex({{"n", 1}}, [](SearchServer::Response) { throw std::runtime_error("boom"); });
    adaptor.CreateIndex({{"n", 2}}, probe.Callback());
    // The callbacks run in order on one thread, so once the second has run the exception of the
    // first has been dealt with and logged.
    ASSERT_TRUE(probe.WaitFor(1));
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Error, "boom"));
}

TEST(ElasticSearchAdaptorTest, CallersIdsTravelAsTheDocumentIds) {
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::Immediate);
    client->QueueAnswer(HttpVerb::Post, "/_bulk", 200, R"({"items":[]})");
    ResponseProbe probe;
    ElasticSearchAdaptor adaptor("http://search.test", client);
    // One document with no ids is refused in the caller's thread. The first recorded request below
    // carries id-1, so nothing was sent for this call.
    EXPECT_THROW(adaptor.CreateIndices({{{"a", 1}}}, {}, probe.Callback()), Ostrel::Exceptions::ArgumentException);
    adaptor.CreateIndices({{{"a", 1}}, {{"b", 2}}}, {"id-1", "id-2"}, probe.Callback());
    ASSERT_TRUE(probe.WaitFor(1));
    const auto body = client->Requests().at(0).body;
    EXPECT_EQ(Json::parse(body.substr(0, body.find('\n')))["create"]["_id"], "id-1");
    EXPECT_NE(body.find(R"("_id":"id-2")"), std::string::npos) << body;
}

// Each way of storing on the base class must throw with the same text, while setting an option is
// accepted.
TEST(SearchServerTest, BaseClassRefusesToStoreDocuments) {
    SearchServer base;
    base.SetOption("prefix", "x");
    const std::string text = "Do not use SearchServer class directly. Obtain instance with SearchServer.Create().";
    for (bool single : {false, true}) {
        try {
            if (single)
                base.CreateIndex({{"a", 1}}, nullptr);
            else
                base.CreateIndices({}, nullptr);
            // Records the failure without throwing, so the handler below is not entered by it.
            ADD_FAILURE() << "no error";
        } catch (const Ostrel::Exceptions::InvalidOperationException& error) {
            EXPECT_EQ(error.what(), text);
        }
        try {
            // The overload that takes ids has a refusal of its own and is tried apart from the
            // other two.
            base.CreateIndices({}, {}, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const Ostrel::Exceptions::InvalidOperationException& error) {
            EXPECT_EQ(error.what(), text);
        }
    }
}

// Works through the base interface alone: the path of the end point must be kept in front of
// /_bulk, and the option must reach the sender behind the pointer.
TEST(SearchServerTest, CreateGivesABulkSenderForTheEndPoint) {
    auto client = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::Immediate);
    client->QueueAnswer(HttpVerb::Post, "/es/_bulk", 200, "{}");
    ResponseProbe probe;
    auto server = SearchServer::Create("http://search.test/es", client);
    server->SetOption("prefix", "p");
    server->CreateIndex({{"a", 1}}, probe.Callback());
    ASSERT_TRUE(probe.WaitFor(1));
    EXPECT_FALSE(probe.Responses().at(0).ErrorOccured());
    auto action = Json::parse(client->Requests().at(0).body.substr(0, client->Requests().at(0).body.find('\n')));
    // No clock is passed in here, so the date varies and just the prefix with its hyphen is
    // compared.
    EXPECT_EQ(action["create"]["_index"].get<std::string>().substr(0, 2), "p-");
}

} // namespace
} // namespace AnalyticsTest
