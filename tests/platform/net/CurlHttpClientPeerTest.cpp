// The libcurl client against the game-hub simulator over plain HTTP.
#include "CompletionProbe.h"
#include "platform/net/CurlHttpClient.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace NetTest {
namespace {

using namespace Platform::Net;
using TestSupport::SimulatorAnswer;

// Reduces a recorded request to the set of its header names. Comparing the whole set catches a
// header that the client adds unasked, which looking up single headers would miss. Values are
// dropped and repeated names count once.
std::set<std::string> HeaderNames(const TestSupport::RecordedRequest& request) {
    std::set<std::string> names;
    for (const auto& [name, value] : request.headers) names.insert(name);
    return names;
}

// Gives each test its own simulator process and a client that talks to it. A test sets up routes
// through the admin object, sends requests with the client, and then reads back from the simulator
// what really arrived. The client is made late, so a test can choose its settings first.
class CurlHttpClientPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer_.Start()) << peer_.Error();
        // The address is asked for only once the peer runs, which is why the admin object is
        // optional. If the start fails, the fatal assertion leaves SetUp here and GoogleTest skips
        // the test body.
        admin_.emplace(peer_.BaseUrl());
    }

    void StartClient(CurlHttpClientSettings settings = {}) {
        // emplace destroys a client that is already there before it builds the new one.
        client_.emplace(std::move(settings));
    }

    std::string Url(const std::string& pathAndQuery) const { return peer_.BaseUrl() + pathAndQuery; }

    // Sends one request, waits for its completion, then shuts the client down so a second
    // completion of the same request could not hide.
    HttpResponse SendOne(HttpRequest request) {
        // A test that needs special settings calls StartClient beforehand. The client stays in
        // place after SendOne but is shut down, so a test that calls SendOne again has to reset or
        // replace it first.
        if (!client_) StartClient();
        CompletionProbe probe;
        client_->Send(std::move(request), probe.Callback());
        EXPECT_TRUE(probe.WaitFor(1));
        client_->Shutdown();
        EXPECT_EQ(probe.Count(), 1u);
        auto responses = probe.Responses();
        // Calling front() on an empty list would be undefined, so a request without a completion
        // yields a default response, and the expectations above have already failed the test.
        return responses.empty() ? HttpResponse{} : responses.front();
    }

    // Members are destroyed in reverse order, so the client goes first and the process it talks to
    // goes last.
    TestSupport::PeerProcess peer_{"simulator.js", {"--port", "0"}};
    std::optional<TestSupport::SimulatorAdmin> admin_;
    std::optional<CurlHttpClient> client_;
};

TEST_F(CurlHttpClientPeerTest, GetCarriesNoBodyAndNoHeaderOfItsOwn) {
    admin_->Route("GET", "/config/group/all", SimulatorAnswer::Json({{"groups", 1}}));
    auto response = SendOne({HttpVerb::Get, Url("/config/group/all?name=a+b&x=%26")});

    EXPECT_EQ(response.kind, HttpResultKind::Success) << response.errorMessage;
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, R"({"groups":1})");
    EXPECT_EQ(response.Header("content-type"), "application/json; charset=utf-8");
    auto requests = admin_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The plus sign and %26 must arrive exactly as written: decoding and encoding them again could
    // turn the plus into a space or split the query at the ampersand.
    EXPECT_EQ(requests[0].url, "/config/group/all?name=a+b&x=%26");
    EXPECT_EQ(requests[0].body, "");
    // Accept-Encoding is the transport's own: it asks for compressed replies.
    EXPECT_EQ(HeaderNames(requests[0]), (std::set<std::string>{"Host", "Accept-Encoding"}));
}

TEST_F(CurlHttpClientPeerTest, PostCarriesOnlyTheHeaderWeSet) {
    admin_->Route("POST", "/purchase", SimulatorAnswer::Json({{"message", "ok"}}));
    // Large enough that libcurl would otherwise ask with "Expect: 100-continue".
    std::string body = R"({"hash":")" + std::string(1100000, 'h') + R"("})";
    auto response = SendOne({HttpVerb::Post, Url("/purchase"),
                             {{"Content-Type", "application/json; charset=UTF-8"}}, body});

    EXPECT_EQ(response.kind, HttpResultKind::Success) << response.errorMessage;
    EXPECT_EQ(response.body, R"({"message":"ok"})");
    auto requests = admin_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, body);
    // The set is exact, so an added Expect header fails here, and so does a chunked body, which
    // would carry Transfer-Encoding in place of Content-Length.
    EXPECT_EQ(HeaderNames(requests[0]),
              (std::set<std::string>{"Host", "Accept-Encoding", "Content-Type", "Content-Length"}));
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=UTF-8");
}

TEST_F(CurlHttpClientPeerTest, PostWithoutBodyIsSentEmptyWithoutContentType) {
    admin_->Route("POST", "/me", SimulatorAnswer::Text("", 204));
    auto response = SendOne({HttpVerb::Post, Url("/me")});

    EXPECT_EQ(response.kind, HttpResultKind::Success) << response.errorMessage;
    EXPECT_EQ(response.statusCode, 204);
    auto requests = admin_->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "");
    // libcurl adds a form Content-Type to a POST by default, so its absence here is something the
    // client has to bring about.
    EXPECT_EQ(HeaderNames(requests[0]), (std::set<std::string>{"Host", "Accept-Encoding", "Content-Length"}));
    EXPECT_EQ(requests[0].Header("Content-Length"), "0");
}

// The kind tells whether the exchange was completed, not whether the server agreed: 404 and 502
// are Success too, with their status and body handed on and no error message.
TEST_F(CurlHttpClientPeerTest, AnswersOfEveryStatusArriveAsSent) {
    struct Case {
        int status;
        std::string body;
        std::string contentType;
    };
    const Case cases[] = {
        {200, R"({"coins":5})", "application/json"},
        {204, "", ""},
        {201, R"({"msg":"no"})", "application/json"},
        {404, R"({"msg":"not found"})", "application/json"},
        {502, "<html><body>Bad Gateway</body></html>", "text/html"},
    };
    for (const auto& c : cases) {
        auto answer = SimulatorAnswer::Text(c.body, c.status);
        if (!c.contentType.empty()) answer.Header("Content-Type", c.contentType);
        admin_->Route("GET", "/status/" + std::to_string(c.status), answer);
    }
    StartClient();
    CompletionProbe probe;
    // The requests go out together on one client, so the answers may come in any order. Each
    // callback refers to its own entry in cases, which is still there when Shutdown has finished
    // the last of them.
    for (const auto& c : cases)
        client_->Send({HttpVerb::Get, Url("/status/" + std::to_string(c.status))},
                      [&c, done = probe.Callback()](HttpResponse response) {
                          EXPECT_EQ(response.kind, HttpResultKind::Success) << c.status;
                          EXPECT_EQ(response.statusCode, c.status);
                          EXPECT_EQ(response.body, c.body) << c.status;
                          if (!c.contentType.empty()) {
                              EXPECT_EQ(response.Header("Content-Type"), c.contentType);
                          }
                          EXPECT_TRUE(response.errorMessage.empty());
                          // Comes last because it moves the response away, and because the test
                          // thread may go on as soon as the probe has counted the final
                          // completion.
                          done(std::move(response));
                      });
    EXPECT_TRUE(probe.WaitFor(std::size(cases)));
    client_->Shutdown();
    EXPECT_EQ(probe.Count(), std::size(cases));
}

TEST_F(CurlHttpClientPeerTest, BrokenExchangesEndInOneFailure) {
    struct Case {
        const char* fault;
        HttpResultKind kind;
    };
    const Case cases[] = {
        {"drop", HttpResultKind::ConnectionError},
        {"truncate", HttpResultKind::ConnectionError},
        {"garbage", HttpResultKind::ProtocolError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        admin_->Route("GET", std::string("/fault/") + c.fault,
                      SimulatorAnswer::Json({{"msg", "never whole"}}).Fault(c.fault));
        // SendOne has shut down the client of the round before. Without the reset it would find
        // that client and send on it instead of starting a new one.
        client_.reset();
        auto response = SendOne({HttpVerb::Get, Url(std::string("/fault/") + c.fault)});
        EXPECT_EQ(response.kind, c.kind) << ResultKindName(response.kind) << ": "
                                         << response.errorMessage;
        EXPECT_FALSE(response.errorMessage.empty());
        // Bytes that came in before the break are not handed on, so a caller cannot take part of
        // an answer for the whole.
        EXPECT_EQ(response.body, "");
    }
}

TEST_F(CurlHttpClientPeerTest, StalledServerRunsIntoTheRequestTimeOut) {
    // The answer is held back for 60 seconds against a limit of 300 milliseconds, so it is the
    // client that has to give up.
    admin_->Route("GET", "/hc/index.html", SimulatorAnswer::Text("late").DelayMs(60000));
    auto response = SendOne({HttpVerb::Get, Url("/hc/index.html"), {}, {},
                             std::chrono::milliseconds(300)});
    EXPECT_EQ(response.kind, HttpResultKind::TimedOut) << response.errorMessage;
    EXPECT_FALSE(response.errorMessage.empty());
}

TEST_F(CurlHttpClientPeerTest, StallLimitEndsAQuietExchangeWithoutARequestTimeOut) {
    admin_->Route("GET", "/navigation/", SimulatorAnswer::Text("{}").Fault("stall"));
    CurlHttpClientSettings settings;
    // The request brings no limit of its own, so the client's limit on silence has to end the
    // exchange. It is reported with the same kind as a request that ran out of time.
    settings.stallTimeout = std::chrono::seconds(1);
    StartClient(settings);
    auto response = SendOne({HttpVerb::Get, Url("/navigation/")});
    EXPECT_EQ(response.kind, HttpResultKind::TimedOut) << response.errorMessage;
}

TEST_F(CurlHttpClientPeerTest, ARequestWithoutATimeOutRunsIntoTheClientsDefault) {
    admin_->Route("GET", "/gameLayout", SimulatorAnswer::Text("late").DelayMs(60000));
    CurlHttpClientSettings settings;
    // Used because the request names no time-out; the same 300 milliseconds are given on the
    // request itself in the test of the stalled server.
    settings.defaultTimeout = std::chrono::milliseconds(300);
    StartClient(settings);
    auto response = SendOne({HttpVerb::Get, Url("/gameLayout")});
    EXPECT_EQ(response.kind, HttpResultKind::TimedOut) << response.errorMessage;
}

// Answers larger than the limit end the exchange as TooLarge, whether the size is announced,
// hidden behind compression or only known as the bytes arrive; the request's own limit wins.
TEST_F(CurlHttpClientPeerTest, AnswersBeyondTheSizeLimitAreRefused) {
    struct Case {
        const char* name;
        SimulatorAnswer answer;
        // Without a value the client's default applies, which is set to 1 MiB in the loop below.
        std::optional<std::size_t> requestLimit;
        HttpResultKind kind;
    };
    // 3 MiB lies between the default of 1 MiB and the largest limit a case asks for, 4 MiB, so the
    // same text is refused under one and accepted under the other.
    const std::string big(3u << 20, 'a');
    // One repeated letter compresses to far less than 1 MiB, so the compressed case is refused
    // only if the limit counts the unpacked bytes. The 2000-byte text fits the default but not a
    // request's limit of 1000, so a request can tighten the limit as well as widen it.
    const Case cases[] = {
        {"announced", SimulatorAnswer::Text(big), std::nullopt, HttpResultKind::TooLarge},
        {"compressed", SimulatorAnswer::Text(big).Gzip(), std::nullopt, HttpResultKind::TooLarge},
        {"own larger limit", SimulatorAnswer::Text(big), std::size_t{4u << 20}, HttpResultKind::Success},
        {"own smaller limit", SimulatorAnswer::Text(std::string(2000, 'b')), std::size_t{1000},
         HttpResultKind::TooLarge},
        {"within the default", SimulatorAnswer::Text(std::string(2000, 'b')), std::nullopt, HttpResultKind::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds put different answers on the same path, so what the previous round set up is
        // cleared first.
        admin_->Reset();
        admin_->Route("GET", "/graph/picture/p.png", c.answer);
        CurlHttpClientSettings settings;
        settings.defaultMaxAnswerBytes = 1u << 20;
        client_.reset();
        StartClient(settings);
        HttpRequest request{HttpVerb::Get, Url("/graph/picture/p.png")};
        request.maxAnswerBytes = c.requestLimit;
        auto response = SendOne(request);
        EXPECT_EQ(response.kind, c.kind) << ResultKindName(response.kind) << ": " << response.errorMessage;
        if (c.kind == HttpResultKind::TooLarge) {
            // A refused answer gives no partial body, even if some of it had already arrived.
            EXPECT_EQ(response.body, "");
            EXPECT_NE(response.errorMessage.find("larger than"), std::string::npos) << response.errorMessage;
        }
    }
}

TEST_F(CurlHttpClientPeerTest, SecondRequestReusesTheConnection) {
    admin_->Route("GET", "/a", SimulatorAnswer::Json(nlohmann::json::object()));
    StartClient();
    // Uses the client directly, because SendOne would shut it down after the first request and its
    // connection with it.
    for (int i = 0; i < 2; ++i) {
        CompletionProbe probe;
        client_->Send({HttpVerb::Get, Url("/a")}, probe.Callback());
        // The first exchange has to be over before the second begins; two at the same time could
        // need two connections.
        ASSERT_TRUE(probe.WaitFor(1));
        EXPECT_EQ(probe.Responses().front().statusCode, 200);
    }
    auto requests = admin_->Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The client's port as the server saw it: a new connection would normally come from another
    // port.
    EXPECT_EQ(requests[0].remotePort, requests[1].remotePort);
}

TEST_F(CurlHttpClientPeerTest, ConcurrentRequestsEachCompleteOnceWithTheirOwnAnswer) {
    constexpr int kCount = 24;
    // Delays of 0, 20 and 40 milliseconds take turns, so answers tend to overtake each other:
    // request 3 has no delay, while request 2 waits 40.
    for (int i = 0; i < kCount; ++i)
        admin_->Route("GET", "/n/" + std::to_string(i),
                      SimulatorAnswer::Json({{"n", i}}).DelayMs((i % 3) * 20));
    StartClient();
    CompletionProbe probe;
    for (int i = 0; i < kCount; ++i)
        client_->Send({HttpVerb::Get, Url("/n/" + std::to_string(i))},
                      [i, done = probe.Callback()](HttpResponse response) {
                          // The body carries the request's own number, so an answer handed to the
                          // wrong callback shows up here even when the total is right.
                          EXPECT_EQ(response.body, R"({"n":)" + std::to_string(i) + "}");
                          done(std::move(response));
                      });
    EXPECT_TRUE(probe.WaitFor(kCount));
    client_->Shutdown();
    EXPECT_EQ(probe.Count(), static_cast<std::size_t>(kCount));
}

TEST_F(CurlHttpClientPeerTest, ShutdownCancelsOutstandingRequestsOnce) {
    admin_->Route("GET", "/slow", SimulatorAnswer::Text("late").DelayMs(60000));
    StartClient();
    CompletionProbe probe;
    for (int i = 0; i < 3; ++i) client_->Send({HttpVerb::Get, Url("/slow")}, probe.Callback());
    // There is no wait before this call, and the answers are held back for 60 seconds, so all
    // three requests are still open. The count is read straight afterwards, so Shutdown has to run
    // each callback before it returns.
    client_->Shutdown();
    ASSERT_EQ(probe.Count(), 3u);
    for (const auto& response : probe.Responses())
        EXPECT_EQ(response.kind, HttpResultKind::Cancelled);
}

} // namespace
} // namespace NetTest
