/*
 * Runs the manager over a live socket, once with Engine.IO 4 and once with Engine.IO 3, and checks
 * the handshake query and what server pushes turn into: typed records, framework events or
 * nothing. The push tests connect, send through admin and call Barrier before they read the
 * recorded vectors. Without the barrier, a check that something did not arrive could pass merely
 * because it was still on its way. Sizes are compared as well as contents, so a lost or doubled
 * push also fails.
 */
#include <gtest/gtest.h>

#include "SocketIoManagerFixture.h"
#include "platform/log/Log.h"

namespace SocketTest {
namespace {

using json = nlohmann::json;

// The parameter is true for the Engine.IO 3 run. Both ends have to agree on it: the simulator must
// admit such clients and the manager must speak that protocol.
class SocketIoManagerPushPeerTest : public SocketIoManagerFixture,
                                    public ::testing::WithParamInterface<bool /* Engine.IO 3 */> {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a simulator.
        ASSERT_TRUE(StartSimulator({.eio3 = GetParam()}));
        MakeManager();
        auto settings = FastSettings();
        // With the parameter false the default protocol stays, which the handshake test expects to
        // announce itself as EIO 4.
        if (GetParam()) settings.Protocol = Platform::Net::SocketIoProtocol::EngineIo3;
        manager->SetClientSettings(settings);
    }
};

TEST_P(SocketIoManagerPushPeerTest, HandshakeCarriesTheHashWithoutPaddingAndTheSessionFlag) {
    // Only the trailing padding is dropped: "a+b/c=" arrives as "a+b/c". The plus sign also shows
    // that the query is escaped properly, as a bare one is commonly read as a space.
    const struct {
        std::string hash;
        bool isNewSession;
        std::string hashid;
        std::string newSess;
    } cases[] = {
        {"c2Vzc2lvbg==", true, "c2Vzc2lvbg", "true"},
        {"a+b/c=", false, "a+b/c", "false"},
        {"plain", false, "plain", "false"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(ConnectAndWait(cases[i].hash, cases[i].isNewSession)) << Dump();
        json handshakes = admin->Handshakes();
        // The same manager connects again for each case, and each connect must make exactly one
        // handshake. The newest is therefore the last, and a stray extra attempt would break the
        // count.
        ASSERT_EQ(handshakes.size(), i + 1);
        const json& query = handshakes.back().at("query");
        EXPECT_EQ(query.at("hashid"), cases[i].hashid);
        EXPECT_EQ(query.at("newSess"), cases[i].newSess);
        EXPECT_EQ(query.at("EIO"), GetParam() ? "3" : "4");
        EXPECT_EQ(query.at("transport"), "websocket");
        EXPECT_TRUE(manager->IsConnected());
        EXPECT_FALSE(manager->GetSessionID().empty());
    }
    EXPECT_EQ(connected, 3);
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(senderIsManager);
}

TEST_P(SocketIoManagerPushPeerTest, TypedPushesReachTheirListsAsObjectsAndAsJsonTexts) {
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    const json balance = {{"coins", 1200}, {"LoyaltyPoints", 9}, {"deltas", {{"coins", 200}, {"reason", "purchase"}}}};
    const json piggy = {{"piggyBankBalance", 777}, {"price", 2.5}, {"eligible", true}};
    // The extra braces make rewards a list holding one object.
    const json loyalty = {{"loyaltyTierName", "Gold"}, {"rewards", {{{"title", "Perk"}, {"value", "5"}}}}};
    const json win = {{"coins", 90}, {"xplevel", 4}, {"deltas", {{"reason", "leaderboard"}, {"coins", 90}}}};
    for (bool asText : {false, true}) {
        auto send = [&](const std::string& event, const json& payload) {
            // With asText the payload becomes a JSON string that contains the JSON, so
            // {"coins":90} is sent as "{\"coins\":90}". The expected 1 is the single connected
            // client.
            EXPECT_EQ(admin->Push(event, asText ? json(payload.dump()) : payload), 1);
        };
        send("balance", balance);
        send("piggyBank", piggy);
        send("loyalty", loyalty);
        send("leaderboard_win", win);
    }
    ASSERT_TRUE(Barrier()) << Dump();

    ASSERT_EQ(balances.size(), 2u);
    ASSERT_EQ(piggyBanks.size(), 2u);
    ASSERT_EQ(loyalties.size(), 2u);
    ASSERT_EQ(wins.size(), 2u);
    // Pushes arrive in order, so index 0 came from the object and index 1 from the text, and both
    // must read alike.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(balances[i].Coins, 1200);
        EXPECT_EQ(balances[i].LoyaltyPoints, 9);
        EXPECT_EQ(balances[i].Deltas.reason, "purchase");
        EXPECT_EQ(piggyBanks[i].PiggyBankBalance, 777);
        EXPECT_FLOAT_EQ(piggyBanks[i].Price, 2.5f);
        ASSERT_EQ(loyalties[i].rewards.size(), 1u);
        EXPECT_EQ(loyalties[i].rewards[0].title, "Perk");
        EXPECT_EQ(wins[i].deltas.coins, 90);
    }
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(senderIsManager);
}

// Pushes nested far beyond the limit of outside JSON, inside a 400 KB frame (under the frame
// limit) and inside a text payload: each is ignored with a log line, nothing crashes.
TEST_P(SocketIoManagerPushPeerTest, DeeplyNestedPushesAreIgnoredWithALogLine) {
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    const std::size_t depth = 200000;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    // Capturing starts after the connection is up, so warnings from connecting do not enter the
    // count below.
    Platform::Log::Capture log;
    admin->RawFrames({"42[\"global\"," + nested + "]", "42[\"balance\"," + nested + "]"});
    // Here the nesting sits inside a string, so the packet itself is flat and gets through. It is
    // the payload that fails, with 300 levels against a limit of 256.
    EXPECT_EQ(admin->Push("balance", std::string(300, '[') + std::string(300, ']')), 1);
    EXPECT_EQ(admin->Push("balance", json{{"coins", 6}}), 1);
    ASSERT_TRUE(Barrier()) << Dump();
    ASSERT_EQ(balances.size(), 1u);
    EXPECT_EQ(balances[0].Coins, 6);
    // Two for the raw frames and one for the text payload; the valid push adds none.
    EXPECT_EQ(log.Messages(Platform::Log::Level::Warning).size(), 3u);
    // The size leaves out the leading 4 of the frame: 2["global", is 11 characters, the brackets
    // are 400000 and the closing one makes 400012. The balance frame is one byte longer, so this
    // line can only be about the global one.
    EXPECT_TRUE(log.Contains("socket.io: ignored a malformed packet of " + std::to_string(2 * depth + 12) + " bytes"));
    EXPECT_TRUE(log.Contains("nested deeper than 256 levels"));
    EXPECT_EQ(manager->SocketState(), State::CONNECTED);
}

TEST_P(SocketIoManagerPushPeerTest, PushesThatDoNotDecodeRaiseNothingAndTheNextStillArrives) {
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    EXPECT_EQ(admin->Push("balance", "{\"coins\":"), 1);
    EXPECT_EQ(admin->Push("balance", json{{"coins", "lots"}}), 1);
    EXPECT_EQ(admin->Push("balance", nullptr), 1);
    EXPECT_EQ(admin->Push("loyalty", json::array({1, 2})), 1);
    EXPECT_EQ(admin->Push("unlockedGames", json{{"not", "a list"}}), 1);
    // An object is not searched for a known text, so the saleStarted inside it must not post
    // SALE_STARTED.
    EXPECT_EQ(admin->Push("global", json{{"text", "saleStarted"}}), 1);
    // Frames no socket.io server would send: broken packets and payloads.
    admin->RawFrames({"42[\"balance\",{\"coins\":", "42", "4x", "49[\"balance\"]", "42[\"balance\",\"not json\"]",
                      "42[\"global\",12]", "42[\"unlockedGames\"]", "42[7,{}]"});
    // Sent on the same connection after all the broken input. A single record with 5 coins shows
    // that nothing before it was half decoded and stored.
    EXPECT_EQ(admin->Push("balance", json{{"coins", 5}}), 1);
    ASSERT_TRUE(Barrier()) << Dump();

    ASSERT_EQ(balances.size(), 1u);
    EXPECT_EQ(balances[0].Coins, 5);
    EXPECT_TRUE(loyalties.empty());
    EXPECT_TRUE(unlocks.empty());
    EXPECT_EQ(Count("SALE_STARTED"), 0);
    EXPECT_EQ(manager->SocketState(), State::CONNECTED);
}

TEST_P(SocketIoManagerPushPeerTest, GlobalTextsPostTheirEventsAndUnlockedGamesCarryTheirIds) {
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    // Eight texts are delivered but only six post an event: "SaleStarted" differs in case and
    // "somethingElse" is unknown.
    for (const char* text : {"offersChanged", "SaleStarted", "saleStarted", "gameListChange", "navigationChange",
                             "eventGameListChange", "loyaltyTiersChanged", "somethingElse"})
        EXPECT_EQ(admin->Push("global", text), 1);
    EXPECT_EQ(admin->Push("unlockedGames", json::array({"game1", "game2"})), 1);
    EXPECT_EQ(admin->Push("unlockedGames", "[\"game3\"]"), 1);
    ASSERT_TRUE(Barrier()) << Dump();

    // The two NAV_CHANGED come from gameListChange and navigationChange, and the closing
    // NEWS_CHANGED is the barrier's own.
    EXPECT_EQ(events, (std::vector<std::string>{"OFFERS_CHANGED", "SALE_STARTED", "NAV_CHANGED", "NAV_CHANGED",
                                                "EVENT_GAME_LIST_CHANGE", "LOYALTY_TIERS_CHANGED",
                                                "SPOTLIGHT_GAMES_UNLOCKED", "SPOTLIGHT_GAMES_UNLOCKED",
                                                "NEWS_CHANGED"}));
    EXPECT_EQ(unlocks, (std::vector<std::vector<std::string>>{{"game1", "game2"}, {"game3"}}));
    EXPECT_TRUE(onMainThread);
}

TEST_P(SocketIoManagerPushPeerTest, WithoutConnectedListenersTheFirstConnectionLeavesTheStateAlone) {
    // This replaces the manager from SetUp, so the protocol has to be set again.
    MakeManager(false);
    auto settings = FastSettings();
    if (GetParam()) settings.Protocol = Platform::Net::SocketIoProtocol::EngineIo3;
    manager->SetClientSettings(settings);
    Connect();
    // ConnectAndWait cannot be used, because it waits for the OnConnected counter. Both ends are
    // asked instead.
    ASSERT_TRUE(WaitUntil([&] { return manager->IsConnected() && admin->Connected() == 1; })) << Dump();
    // The connect is handled before any push that follows it.
    ASSERT_TRUE(Barrier()) << Dump();
    // The socket is up although the state has not moved, so IsConnected and SocketState must not
    // be taken for one another.
    EXPECT_EQ(manager->SocketState(), State::UNCONNECTED);
}

// Bool() runs false and then true; the names replace the bare index in the test names.
INSTANTIATE_TEST_SUITE_P(Protocols, SocketIoManagerPushPeerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EngineIo3" : "EngineIo4"; });

} // namespace
} // namespace SocketTest
