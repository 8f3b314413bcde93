/*
 * Sends GameService calls through the real HTTP client to the simulator and checks both ends: the
 * request as it arrived there and the callback made here. A test sets a route, sends with a
 * CallOutcome's two callbacks, waits in Await, and then reads the outcome and the simulator's
 * request log. Await also holds the rules common to these calls: one callback, on the main thread,
 * with the request already marked completed. The reply table covers how status and body together
 * decide between success and failure.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/net/CurlHttpClient.h"
#include "server/core/GameServiceFixture.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

using namespace Ostrel::GameHub;
using TestSupport::CallOutcome;
using TestSupport::SimulatorAnswer;

namespace {

// Used as both request and reply. The names in Members are capitalized, yet the body is written
// with lower-case names, and replies are matched in either spelling.
struct Wallet {
    int64_t Coins = 0;
    std::optional<std::string> Name;
    bool Vip = false;
    static constexpr auto Members() {
        return std::tuple{Ostrel::Json::Field("Coins", &Wallet::Coins), Ostrel::Json::Field("Name", &Wallet::Name),
                          Ostrel::Json::Field("Vip", &Wallet::Vip)};
    }
};

class GameServicePeerTest : public TestSupport::GameServiceFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without a simulator.
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator.BaseUrl());
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        StartRoot(simulator.BaseUrl());
    }

    template <class U>
    void Await(CallOutcome<U>& outcome) {
        // A failure here leaves Await but not the calling test, which goes on to its own checks.
        ASSERT_TRUE(RunUntil([&] { return outcome.Calls() > 0; })) << "no callback arrived";
        // Keeps running after the first callback, so that a second one would raise the count and
        // fail the next check.
        Frames(3);
        EXPECT_EQ(outcome.Calls(), 1) << "exactly one callback";
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_TRUE(outcome.completedBeforeCallback);
    }

    TestSupport::PeerProcess simulator{"simulator.js", {"--port", "0"}};
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
};

TEST_F(GameServicePeerTest, GetCarriesEscapedParametersAndNoBodyOrContentType) {
    admin->Route("GET", "/wallet", SimulatorAnswer::Json({{"coins", 5}}));
    CallOutcome<Wallet> outcome;
    auto handle = service.SendRequestAsync<Empty, Wallet>(GameService::Method::GET, "/wallet?dropped=1",
                                                          QueryParameters{{"name", "Fish & Chips"}, {"n", "1"}},
                                                          std::nullopt, outcome.Success(), outcome.Fail());
    // No frame has run yet: the call hands back its handle while the reply is still outstanding.
    EXPECT_FALSE(handle->IsCompleted());
    Await(outcome);
    auto requests = admin->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Given parameters replace the endpoint's own query, so dropped=1 is gone. They keep their
    // order and are form-encoded: a space becomes + and the ampersand inside the value becomes
    // %26, which keeps it apart from the separator.
    EXPECT_EQ(requests[0].url, "/wallet?name=Fish+%26+Chips&n=1");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_FALSE(requests[0].Header("Content-Type"));
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->Coins, 5);
}

// Absent parameters leave the query in the endpoint as it is, while an empty map on an endpoint
// without a query adds nothing, not even a question mark.
TEST_F(GameServicePeerTest, EndpointQueryStaysWithoutParametersAndEmptyMapAddsNoQuestionMark) {
    admin->Route("GET", "/lboards/v1/board", SimulatorAnswer::Json(nlohmann::json::object()));
    CallOutcome<Wallet> a, b;
    service.SendRequestAsync<Empty, Wallet>(GameService::Method::GET, "/lboards/v1/board?status=live", std::nullopt,
                                            std::nullopt, a.Success(), a.Fail());
    service.SendRequestAsync<Empty, Wallet>(GameService::Method::GET, "/lboards/v1/board", QueryParameters{},
                                            std::nullopt, b.Success(), b.Fail());
    Await(a);
    Await(b);
    auto requests = admin->Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Both requests are under way at once and may arrive in either order, so they are compared as
    // a set.
    std::set<std::string> urls{requests[0].url, requests[1].url};
    EXPECT_EQ(urls, (std::set<std::string>{"/lboards/v1/board?status=live", "/lboards/v1/board"}));
}

TEST_F(GameServicePeerTest, PostCarriesOneHeaderAndLeavesAbsentMembersOut) {
    admin->Route("POST", "/wallet", SimulatorAnswer::Json({{"Coins", 7}, {"unknown", true}}));
    CallOutcome<Wallet> outcome;
    service.SendRequestAsync<Wallet, Wallet>(GameService::Method::POST, "/wallet", std::nullopt, Wallet{},
                                             outcome.Success(), outcome.Fail());
    Await(outcome);
    auto requests = admin->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Name holds no value and is left out, while the zero and the false are written: being absent
    // is different from having a default value.
    EXPECT_EQ(requests[0].body, R"({"coins":0,"vip":false})");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=UTF-8");
    // A header outside this list fails the test, including Accept, which libcurl would send by
    // itself. Names are lower-cased first because HTTP header names ignore case.
    for (auto& [name, value] : requests[0].headers) {
        std::string lower;
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // can hold.
        for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(lower == "host" || lower == "content-type" || lower == "content-length" ||
                    lower == "accept-encoding")
            << name;
    }
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->Coins, 7) << "a member spelled Coins fills coins";
}

struct ReplyCase {
    const char* name;
    SimulatorAnswer answer;
    bool success;
    bool hasRecord;
    std::string failureStart; // the failure text begins with this
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of ReplyCase. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class GameServiceReplyPeerTest : public GameServicePeerTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(GameServiceReplyPeerTest, EndsInExactlyOneCallback) {
    const auto& c = GetParam();
    admin->Route("GET", "/reply", c.answer);
    CallOutcome<Wallet> outcome;
    service.SendRequestAsync<Empty, Wallet>(GameService::Method::GET, "/reply", std::nullopt, std::nullopt,
                                            outcome.Success(), outcome.Fail());
    Await(outcome);
    EXPECT_EQ(outcome.successes, c.success ? 1 : 0) << outcome.failure;
    EXPECT_EQ(outcome.record.has_value(), c.hasRecord);
    if (!c.success) {
        // An empty start would match whatever text came back, so a failing row without one is
        // rejected before the comparison.
        ASSERT_FALSE(c.failureStart.empty()) << "each failing row names the start of its text";
        // Searching backwards from position 0 can match just at the beginning, which makes this a
        // starts-with test.
        EXPECT_EQ(outcome.failure.rfind(c.failureStart, 0), 0u) << outcome.failure;
    }
}

// Here 200 and 204 succeed, the latter without a record, while 201 fails although it is a 2xx
// status. A failing JSON reply gives its msg member as the text, in either case of the name. A
// body that cannot be parsed gives the decoding error instead, even for a 502, and a dropped
// connection gives libcurl's own message. Row names become test names, so they may hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Replies, GameServiceReplyPeerTest, ::testing::Values(
    ReplyCase{"Ok", SimulatorAnswer::Json({{"coins", 3}}), true, true, ""},
    ReplyCase{"NoContent", SimulatorAnswer::Text("", 204), true, false, ""},
    ReplyCase{"CreatedIsAFailure", SimulatorAnswer::Json({{"msg", "no"}}, 201), false, false, "no"},
    ReplyCase{"NotFoundJson", SimulatorAnswer::Json({{"MSG", "missing"}}, 404), false, false, "missing"},
    ReplyCase{"BadGatewayHtml", SimulatorAnswer::Text("<html>bad gateway</html>", 502), false, false,
              "not valid JSON: "},
    ReplyCase{"GarbageJson", SimulatorAnswer::Text("{\"coins\":", 200), false, false, "not valid JSON: "},
    ReplyCase{"WrongType", SimulatorAnswer::Json({{"coins", "many"}}), false, false,
              "JSON value at 'coins': expected an integer"},
    ReplyCase{"Dropped", SimulatorAnswer::Json({{"coins", 1}}).Fault("drop"), false, false, "Empty reply from server"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServicePeerTest, AGzippedReplyIsAskedForAndDecoded) {
    nlohmann::json games = nlohmann::json::array();
    // Name is a string member, so the array travels as text inside it. The 2000 entries make about
    // 80 KB of repetitive text, and comparing the whole of it would reveal a reply that was cut
    // short or wrongly unpacked.
    for (int i = 0; i < 2000; ++i) games.push_back({{"id", i}, {"name", "Lucky Sevens Deluxe"}});
    admin->Route("GET", "/wallet", SimulatorAnswer::Json({{"coins", 9}, {"name", games.dump()}}).Gzip());
    CallOutcome<Wallet> outcome;
    service.SendRequestAsync<Empty, Wallet>(GameService::Method::GET, "/wallet", std::nullopt, std::nullopt,
                                            outcome.Success(), outcome.Fail());
    Await(outcome);
    ASSERT_TRUE(outcome.record) << outcome.failure;
    EXPECT_EQ(outcome.record->Coins, 9);
    EXPECT_EQ(outcome.record->Name, games.dump());
    auto requests = admin->Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto accepted = requests[0].Header("Accept-Encoding");
    // The header may be absent, so this stops the test before the value is read.
    ASSERT_TRUE(accepted);
    EXPECT_NE(accepted->find("gzip"), std::string::npos) << *accepted;
}

TEST_F(GameServicePeerTest, HtmlErrorBodyGivesTheDecodingFailureWithItsSections) {
    admin->Route("GET", "/reply", SimulatorAnswer::Text("<html>bad gateway</html>", 502));
    CallOutcome<Wallet> outcome;
    service.SendRequestAsync<Empty, Wallet>(GameService::Method::GET, "/reply", std::nullopt, std::nullopt,
                                            outcome.Success(), outcome.Fail());
    Await(outcome);
    // The reply table compares just the beginning of this text; here the sections further in are
    // checked, each heading on a line of its own.
    EXPECT_NE(outcome.failure.find("\nStackTrace:\n"), std::string::npos);
    EXPECT_NE(outcome.failure.find("\nInnerException:\n"), std::string::npos);
}

TEST_F(GameServicePeerTest, ConnectionRefusedFailsWithTheClientsText) {
    // The root was configured in SetUp and keeps the address, so the call goes to a port where the
    // simulator no longer listens. The failure text comes from the client and is checked for being
    // present, not for its wording.
    simulator.Stop();
    CallOutcome<Wallet> outcome;
    service.SendRequestAsync<Empty, Wallet>(GameService::Method::GET, "/any", std::nullopt, std::nullopt,
                                            outcome.Success(), outcome.Fail());
    Await(outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_FALSE(outcome.failure.empty());
}

} // namespace
