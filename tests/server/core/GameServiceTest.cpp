/*
 * Checks how typed calls of the game service travel from the call through a fake HTTP client back
 * to the callbacks, and how addresses are built and secrets masked. A service test starts the root
 * with a server address, queues an answer, sends, then releases the answer with CompleteAll and
 * runs frames until the outcome has counted a callback. The order matters: the exchange starts
 * inside the send, so its answer is queued before it. The address and masking tests are tables of
 * input and expected text and need no server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/exceptions/Exceptions.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "server/core/GameServiceFixture.h"

using namespace Ostrel::GameHub;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpVerb;
using TestSupport::CallOutcome;

namespace {

// Serves as both request and reply. The fields are registered as "Hash" and "Level", while the
// JSON in these tests spells them "hash" and "level", so the codec bridges the case of the first
// letter.
struct Profile {
    std::optional<std::string> Hash;
    int32_t Level = 0;
    static constexpr auto Members() {
        return std::tuple{Ostrel::Json::Field("Hash", &Profile::Hash), Ostrel::Json::Field("Level", &Profile::Level)};
    }
};

// Notes the thread that decodes it: the codec makes it while reading the reply.
struct DecodeMark {
    // Static because the codec creates the object and the test has no instance to ask beforehand;
    // atomic because one thread writes it and the test's thread reads it.
    static inline std::atomic<std::thread::id> decodedOn{};
    int32_t Seen = 0;
    // Any construction overwrites the mark, so a test must not create a DecodeMark of its own
    // between the reset and the check.
    DecodeMark() { decodedOn = std::this_thread::get_id(); }
    static constexpr auto Members() { return std::tuple{Ostrel::Json::Field("Seen", &DecodeMark::Seen)}; }
};

struct MarkedReply {
    // A pointer keeps the mark honest: default-constructing a MarkedReply leaves it null and
    // records nothing. A member held by value would record whichever thread created the reply
    // object, even before any decoding.
    std::shared_ptr<DecodeMark> Mark;
    static constexpr auto Members() { return std::tuple{Ostrel::Json::Field("Mark", &MarkedReply::Mark)}; }
};

class GameServiceTest : public TestSupport::GameServiceFixture {
protected:
    // On demand means that answers wait for CompleteAll, which lets a test look at the state
    // between sending and completion. GoogleTest builds a new fixture for each test, so no
    // requests or answers carry over.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    void SetUp() override { UseHttpClient(http); }
};

TEST_F(GameServiceTest, UnconfiguredServerRaisesAtOnceAndNeverCallsBack) {
    StartRoot("");
    CallOutcome<Profile> outcome;
    try {
        // The error must leave the call itself as an exception. It is not reported through the
        // fail callback, as the zero count below confirms.
        service.SendRequestAsync<Empty, Profile>(GameService::Method::GET, "/me", std::nullopt, std::nullopt,
                                                 outcome.Success(), outcome.Fail());
        FAIL() << "no error raised";
    } catch (const Ostrel::Exceptions::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Game Hub Server not configured in OstrelConfig.");
    }
    // Gives a callback queued by mistake the frames it would need to run; counting right after the
    // throw would miss it.
    Frames(5);
    EXPECT_EQ(outcome.Calls(), 0);
    EXPECT_TRUE(http->Requests().empty());
}

TEST_F(GameServiceTest, CallbackRunsInALaterFrameThanTheCallAndTheHandleCompletesFirst) {
    StartRoot("http://hub.test");
    http->QueueAnswer(HttpVerb::Post, "/me", 200, R"({"level":4,"hash":"x"})");
    CallOutcome<Profile> outcome;
    auto handle = service.SendRequestAsync<Profile, Profile>(GameService::Method::POST, "/me", std::nullopt,
                                                             Profile{"secret", 0}, outcome.Success(), outcome.Fail());
    ASSERT_EQ(http->Requests().size(), 1u) << "the routine starts the exchange at once";
    auto sent = http->Requests()[0];
    EXPECT_EQ(sent.url, "http://hub.test/me");
    // A level of 0 is still written: default values are not dropped from the body.
    EXPECT_EQ(sent.body, R"({"hash":"secret","level":0})");
    ASSERT_EQ(sent.headers.size(), 1u);
    EXPECT_EQ(sent.headers[0].first, "Content-Type");
    // Frames alone must not finish the call while the answer is held back.
    Frames(3);
    EXPECT_FALSE(handle->IsCompleted());
    EXPECT_EQ(outcome.Calls(), 0);
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return outcome.Calls() > 0; }));
    EXPECT_TRUE(handle->IsCompleted());
    EXPECT_TRUE(outcome.completedBeforeCallback);
    EXPECT_TRUE(outcome.onMainThread);
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->Level, 4);
}

TEST_F(GameServiceTest, RepliesAreDecodedOffTheMainThread) {
    StartRoot("http://hub.test");
    // The static outlives a single test, so it is reset here. A default id stands for no thread
    // and differs from the main thread's id, so the second check below would pass without any
    // decoding if the first did not rule that out.
    DecodeMark::decodedOn = std::thread::id();
    http->QueueAnswer(HttpVerb::Get, "/marked", 200, R"({"mark":{"seen":1}})");
    CallOutcome<MarkedReply> outcome;
    service.SendRequestAsync<Empty, MarkedReply>(GameService::Method::GET, "/marked", std::nullopt, std::nullopt,
                                                 outcome.Success(), outcome.Fail());
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return outcome.Calls() > 0; }));
    ASSERT_TRUE(outcome.record && outcome.record->Mark) << outcome.failure;
    EXPECT_EQ(outcome.record->Mark->Seen, 1);
    EXPECT_NE(DecodeMark::decodedOn.load(), std::thread::id()) << "the reply was never decoded";
    EXPECT_NE(DecodeMark::decodedOn.load(), std::this_thread::get_id()) << "the reply was decoded on the main thread";
    EXPECT_TRUE(outcome.onMainThread);
}

TEST_F(GameServiceTest, PostWithoutRequestObjectIsSentEmptyWithoutHeaders) {
    StartRoot("http://hub.test");
    http->QueueAnswer(HttpVerb::Post, "/ping", 204, "");
    CallOutcome<Profile> outcome;
    service.SendRequestAsync<Empty, Profile>(GameService::Method::POST, "/ping", std::nullopt, std::nullopt,
                                             outcome.Success(), outcome.Fail());
    // at() throws when nothing was sent, so the test fails cleanly instead of reading past the
    // end.
    auto sent = http->Requests().at(0);
    EXPECT_EQ(sent.verb, HttpVerb::Post);
    EXPECT_TRUE(sent.headers.empty());
    EXPECT_TRUE(sent.body.empty());
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return outcome.Calls() > 0; }));
    // No content still counts as success: the success callback runs once, with an empty record.
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_FALSE(outcome.record) << "an empty 204 gives no record";
}

TEST_F(GameServiceTest, AbsentCallbacksAreSimplyNotCalled) {
    Platform::Log::Capture log;
    StartRoot("http://hub.test");
    // A 500 takes the failure path, so the missing fail callback is the one put to the test.
    http->QueueAnswer(HttpVerb::Get, "/a", 500, R"({"msg":"down"})");
    auto handle = service.SendRequestAsync<Empty, Profile>(GameService::Method::GET, "/a", std::nullopt, std::nullopt,
                                                           nullptr, nullptr);
    http->CompleteAll();
    // Without callbacks the handle is the only sign that the call has ended. Callbacks come after
    // the handle completes, hence the two extra frames before the log is read.
    ASSERT_TRUE(RunUntil([&] { return handle->IsCompleted(); }));
    Frames(2);
    EXPECT_TRUE(log.Messages(Platform::Log::Level::Exception).empty()) << "an absent callback is never invoked";
}

TEST_F(GameServiceTest, FailureTextsNeverCarryTheSessionHash) {
    StartRoot("http://hub.test");
    // Two sources of failure text are covered: a transport error that quotes the full address, and
    // an error message sent by the server that quotes a JSON body.
    Platform::Net::HttpResponse lost;
    lost.kind = Platform::Net::HttpResultKind::ConnectionError;
    lost.errorMessage = "lost connection to http://hub.test/me?hash=s3cret&x=1";
    http->QueueAnswer(HttpVerb::Get, "/me", lost);
    http->QueueAnswer(HttpVerb::Get, "/me2", 400, R"({"msg":"bad body {\"hash\":\"s3cret\"}"})");
    CallOutcome<Profile> a, b;
    service.SendRequestAsync<Empty, Profile>(GameService::Method::GET, "/me", QueryParameters{{"hash", "s3cret"}},
                                             std::nullopt, a.Success(), a.Fail());
    service.SendRequestAsync<Empty, Profile>(GameService::Method::GET, "/me2", std::nullopt, std::nullopt, b.Success(),
                                             b.Fail());
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return a.Calls() > 0 && b.Calls() > 0; }));
    EXPECT_EQ(a.failure.find("s3cret"), std::string::npos) << a.failure;
    // Shows that the address is still reported with only its value masked; an empty failure text
    // would pass the check above.
    EXPECT_NE(a.failure.find("hash=<redacted>"), std::string::npos) << a.failure;
    EXPECT_EQ(b.failure.find("s3cret"), std::string::npos) << b.failure;
}

struct AddressCase {
    std::string endpoint;
    std::optional<QueryParameters> parameters;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the address for a failing case
// rather than the raw bytes of the struct.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.expected; }

class BuildAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(BuildAddressTest, JoinsServerEndpointAndEscapedQuery) {
    const auto& c = GetParam();
    EXPECT_EQ(GameService::BuildAddress("https://hub.test", c.endpoint, c.parameters), c.expected);
}

// Absent and empty parameters both leave the endpoint as it is, including a query it already has.
// Given parameters replace that query: "/lb?status=a" with k=v loses status. Pairs keep their
// given order, b before a; a space becomes "+", and "é" becomes its two UTF-8 bytes, %C3%A9.
INSTANTIATE_TEST_SUITE_P(Addresses, BuildAddressTest, ::testing::Values(
    AddressCase{"/me", std::nullopt, "https://hub.test/me"},
    AddressCase{"/me", QueryParameters{}, "https://hub.test/me"},
    AddressCase{"/lb?status=a", std::nullopt, "https://hub.test/lb?status=a"},
    AddressCase{"/lb?status=a", QueryParameters{{"k", "v"}}, "https://hub.test/lb?k=v"},
    AddressCase{"/q", QueryParameters{{"b", "2"}, {"a", "x y&z=é"}}, "https://hub.test/q?b=2&a=x+y%26z%3D%C3%A9"}));

struct RedactCase {
    std::string in;
    std::string out;
};

void PrintTo(const RedactCase& c, std::ostream* os) { *os << c.in; }

class RedactSecretsTest : public ::testing::TestWithParam<RedactCase> {};

TEST_P(RedactSecretsTest, HidesSessionValues) { EXPECT_EQ(RedactSecrets(GetParam().in), GetParam().out); }

// A query value ends at "&", and the key must match from its start, so "thehash" is left alone. In
// JSON an escaped quote does not end the value: all of a\"bc goes. An unterminated value is masked
// to the end of the text and gets a closing quote.
INSTANTIATE_TEST_SUITE_P(Texts, RedactSecretsTest, ::testing::Values(
    RedactCase{"GET /me?hash=abc&x=1", "GET /me?hash=<redacted>&x=1"},
    RedactCase{"/socket.io/?hashid=abc", "/socket.io/?hashid=<redacted>"},
    RedactCase{"/x?thehash=abc", "/x?thehash=abc"},
    RedactCase{R"({"hash":"abc","n":1})", R"({"hash":"<redacted>","n":1})"},
    RedactCase{R"({"userHash" : "a\"bc"})", R"({"userHash" : "<redacted>"})"},
    RedactCase{"no secrets here", "no secrets here"},
    RedactCase{R"({"hash":"unterminated)", R"({"hash":"<redacted>")"}));

// Named secrets: each place is replaced once, scanning forward, whatever the secret shares with
// the marker or with another secret.
struct NamedSecretsCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string in;
    std::vector<std::string> secrets;
    std::string out;
};

class RedactNamedSecretsTest : public ::testing::TestWithParam<NamedSecretsCase> {};

TEST_P(RedactNamedSecretsTest, ReplacesEachPlaceOnce) {
    const auto& c = GetParam();
    // The views point into the parameter's own strings, which outlive the call.
    std::vector<std::string_view> secrets(c.secrets.begin(), c.secrets.end());
    EXPECT_EQ(RedactSecrets(c.in, secrets), c.out);
}

// A second pass over the output would find "e" again inside "<redacted>". Of two secrets starting
// at the same place the longer wins; taking "abc" first would leave "123" readable. Empty secrets
// are ignored, though an empty string matches everywhere. In the last case s1 is both a session
// value and a named secret, yet is masked once.
INSTANTIATE_TEST_SUITE_P(Texts, RedactNamedSecretsTest, ::testing::Values(
    NamedSecretsCase{"token", "token EAAB-1 rejected", {"EAAB-1"}, "token <redacted> rejected"},
    NamedSecretsCase{"every_place", "a1b1", {"1"}, "a<redacted>b<redacted>"},
    NamedSecretsCase{"part_of_the_marker", "no internet connection", {"e"},
                     "no int<redacted>rn<redacted>t conn<redacted>ction"},
    NamedSecretsCase{"inside_the_marker", "reds and red", {"red"}, "<redacted>s and <redacted>"},
    NamedSecretsCase{"the_marker_itself", "x <redacted> y", {"<redacted>"}, "x <redacted> y"},
    NamedSecretsCase{"longer_of_two", "id abc123", {"abc", "abc123"}, "id <redacted>"},
    NamedSecretsCase{"empty_and_repeated", "keep", {"", "", "zz"}, "keep"},
    NamedSecretsCase{"with_a_session_value", "GET /me?hash=s1&u=u9 u9", {"u9", "s1"},
                     "GET /me?hash=<redacted>&u=<redacted> <redacted>"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
