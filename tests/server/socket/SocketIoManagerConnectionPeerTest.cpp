#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SocketIoManagerFixture.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/EventDispatcher.h"
#include "platform/net/NetServices.h"

namespace SocketTest {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

const char* const kOtherDevice = "connection from another device";

// Long enough for several reconnection tries with the fast settings; only used to show that
// something did not happen.
void LetReconnectionsRun() { std::this_thread::sleep_for(600ms); }

class SocketIoManagerConnectionPeerTest : public SocketIoManagerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartSimulator());
        MakeManager();
        ASSERT_TRUE(ConnectAndWait()) << Dump();
    }

    int Handshakes() const { return static_cast<int>(admin->Handshakes().size()); }
};

TEST_F(SocketIoManagerConnectionPeerTest, DisconnectWithTheEventSuppressedRaisesOnDisconnected) {
    manager->Disconnect(true);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(manager->GetSessionID(), "");
    ASSERT_TRUE(WaitUntil([&] { return disconnected == 1; })) << Dump();
    EXPECT_EQ(manager->SocketState(), State::DISCONNECTED);
    ASSERT_TRUE(WaitUntil([&] { return admin->Connected() == 0; }));

    manager->Disconnect(true); // no socket: nothing
    Frames(5);
    EXPECT_EQ(disconnected, 1);
    EXPECT_TRUE(events.empty()) << Dump();
    EXPECT_TRUE(onMainThread);
}

TEST_F(SocketIoManagerConnectionPeerTest, ConnectWhileConnectedClosesTheOldSocketCleanly) {
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(connected, 2);
    EXPECT_EQ(manager->SocketState(), State::CONNECTED);
    ASSERT_TRUE(WaitUntil([&] { return admin->Connected() == 1; }));

    EXPECT_EQ(admin->Push("balance", json{{"coins", 1}}), 1);
    ASSERT_TRUE(Barrier()) << Dump();
    EXPECT_EQ(balances.size(), 1u);
    EXPECT_EQ(Count("CONNECTION_LOST"), 0) << Dump();
}

// A socket that is reconnecting when Connect replaces it must stop for good: it must never come
// back later beside the new one.
TEST_F(SocketIoManagerConnectionPeerTest, ConnectStopsAnOldSocketThatIsStillReconnecting) {
    TestSupport::PeerProcess second("simulator.js", {"--port", "0"});
    ASSERT_TRUE(second.Start()) << second.Error();
    SocketAdmin secondAdmin(second.BaseUrl());
    // Slower tries, so that the old socket is surely between two tries when it is replaced.
    auto settings = FastSettings();
    settings.ReconnectionDelay = settings.ReconnectionDelayMax = 250ms;
    manager->SetClientSettings(settings);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    const int handshakes = Handshakes();

    admin->Refuse(1); // the old socket's first try fails, its second would succeed
    admin->EndConnections("drop");
    ASSERT_TRUE(WaitUntil([&] { return Count("CONNECTION_LOST") == 1; })) << Dump();
    EXPECT_EQ(manager->SocketState(), State::RECONNECTING);
    secondAdmin.IssueSession("c2Vzc2lvbg==");
    manager->Connect(second.BaseUrl(), "c2Vzc2lvbg==", false);
    ASSERT_TRUE(WaitUntil([&] { return manager->SocketState() == State::CONNECTED && connected == 3; })) << Dump();

    LetReconnectionsRun();
    EXPECT_EQ(admin->Connected(), 0);
    EXPECT_EQ(Handshakes(), handshakes);
    EXPECT_EQ(admin->Push("balance", json{{"coins", 1}}), 0);
    EXPECT_EQ(secondAdmin.Push("balance", json{{"coins", 2}}), 1);
    ASSERT_TRUE(WaitUntil([&] { return balances.size() == 1; })) << Dump();
    EXPECT_EQ(balances[0].Coins, 2);
    Frames(5);
    EXPECT_EQ(Count("CONNECTION_LOST"), 1) << Dump();
    EXPECT_EQ(Count("RECONNECTED"), 0) << Dump();
    EXPECT_EQ(reconnected, 0);
    EXPECT_EQ(manager->SocketState(), State::CONNECTED);
}

TEST_F(SocketIoManagerConnectionPeerTest, ServerGoingAwayGivesThreeAttemptsThenOneReconnectFailed) {
    simulator->Stop();
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1; })) << Dump();
    EXPECT_EQ(Count("CONNECTION_LOST"), 3) << Dump();
    EXPECT_EQ(manager->SocketState(), State::DISCONNECTED);
    LetReconnectionsRun();
    Frames(5);
    EXPECT_EQ(Count("RECONNECT_FAILED"), 1) << Dump();
    EXPECT_EQ(Count("RECONNECTED"), 0) << Dump();
    EXPECT_TRUE(onMainThread);
}

TEST_F(SocketIoManagerConnectionPeerTest, ServerComingBackWithinTheAttemptsGivesReconnected) {
    admin->Refuse(2);
    admin->EndConnections("drop");
    ASSERT_TRUE(WaitUntil([&] { return reconnected == 1; })) << Dump();
    EXPECT_EQ(events, (std::vector<std::string>{"CONNECTION_LOST", "CONNECTION_LOST", "CONNECTION_LOST", "RECONNECTED"}));
    EXPECT_EQ(manager->SocketState(), State::CONNECTED);
    EXPECT_EQ(connected, 1);

    EXPECT_EQ(admin->Push("balance", json{{"coins", 3}}), 1);
    ASSERT_TRUE(Barrier()) << Dump();
    EXPECT_EQ(balances.size(), 1u);
}

TEST_F(SocketIoManagerConnectionPeerTest, HeartbeatFailureAfterAFailedReconnectionConnectsAgain) {
    admin->Refuse(3);
    admin->EndConnections("drop");
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1; })) << Dump();

    Ostrel::Events::EventDispatcher::TriggerEvent(
        Ostrel::Events::BaseEvent(Morrowgate::KestroCasino::BrindelEventType::HEARTBEAT_FAILED));
    ASSERT_TRUE(WaitUntil([&] { return connected == 2 && manager->SocketState() == State::CONNECTED; })) << Dump();
    EXPECT_EQ(Handshakes(), 2);
}

// A middleware's connect error ends the reconnection at once, like attempts that ran out, and a
// fresh Connect refused the same way says so again.
TEST_F(SocketIoManagerConnectionPeerTest, NamespaceRefusedDuringReconnectionEndsInReconnectFailed) {
    admin->RefuseNamespace(2);
    admin->EndConnections("drop");
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1; })) << Dump();
    EXPECT_EQ(manager->SocketState(), State::DISCONNECTED);
    EXPECT_EQ(Count("CONNECTION_LOST"), 1) << Dump();

    Connect();
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 2; })) << Dump();
    EXPECT_EQ(manager->SocketState(), State::DISCONNECTED);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    EXPECT_EQ(connected, 2);
}

// The first connection of a socket is a connection even when an earlier try of it failed.
TEST_F(SocketIoManagerConnectionPeerTest, AFirstConnectionAfterAFailedTryRaisesOnConnected) {
    admin->Refuse(1);
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return connected == 2 && Count("RECONNECTED") == 1; })) << Dump();
    EXPECT_EQ(manager->SocketState(), State::CONNECTED);
    EXPECT_NE(manager->GetSessionID(), "");
    EXPECT_EQ(Count("CONNECTION_LOST"), 1) << Dump();
}

// Quitting closes the socket and destroys the manager at once; the leave must still reach the
// server before the client's thread stops.
TEST_F(SocketIoManagerConnectionPeerTest, DisconnectThenDestructionLeavesTheNamespaceCleanly) {
    const int runs = 3;
    for (int run = 0; run < runs; ++run) {
        if (run > 0) {
            MakeManager();
            ASSERT_TRUE(ConnectAndWait()) << Dump();
        }
        manager->Disconnect(true);
        manager.reset();
    }
    ASSERT_TRUE(WaitUntil([&] { return admin->Disconnects().size() == runs; }, 600)) << Dump();
    EXPECT_EQ(admin->Disconnects(), std::vector<std::string>(runs, "client namespace disconnect"));
}

TEST_F(SocketIoManagerConnectionPeerTest, ARepeatedOtherDeviceNoticeEndsTheSessionOnce) {
    EXPECT_EQ(admin->Push("disconnectmessage", json{{"reason", kOtherDevice}}, true), 1);
    EXPECT_EQ(admin->Push("disconnectmessage", json{{"reason", kOtherDevice}}, true), 1);
    EXPECT_EQ(admin->Push("disconnectmessage_timeout", json{{"reason", kOtherDevice}}, true), 1);
    ASSERT_TRUE(Barrier()) << Dump();
    EXPECT_EQ(Count("DIFFERENT_DEVICE_CONNECTION"), 1) << Dump();
}

// A server-side disconnect is not followed by a reconnection, so the state must not wait in
// RECONNECTING: the supervisor is told that the connection is lost.
TEST_F(SocketIoManagerConnectionPeerTest, ServerSideDisconnectEndsDisconnectedWithReconnectFailed) {
    admin->EndConnections("kick");
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1; })) << Dump();
    EXPECT_EQ(manager->SocketState(), State::DISCONNECTED);
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_EQ(Count("CONNECTION_LOST"), 0);
    EXPECT_EQ(disconnected, 0);
}

// The other-device message, then each way the connection may end: the server keeps it and the
// supervisor disconnects it, the server kicks the client, or the server drops the transport.
TEST_F(SocketIoManagerConnectionPeerTest, AnotherDeviceEndsTheSessionAndNothingReconnects) {
    const struct {
        std::string then;
        bool supervisorDisconnects;
    } cases[] = {{"", true}, {"kick", false}, {"drop", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("then: " + c.then);
        events.clear();
        if (c.supervisorDisconnects)
            onDifferentDevice = [this] { manager->Disconnect(false); };
        else
            onDifferentDevice = nullptr;
        if (manager->SocketState() != State::CONNECTED) {
            ASSERT_TRUE(ConnectAndWait()) << Dump();
        }
        int handshakes = Handshakes();

        EXPECT_EQ(admin->Push("disconnectmessage", json{{"reason", kOtherDevice}}, true, c.then), 1);
        ASSERT_TRUE(WaitUntil([&] { return Count("DIFFERENT_DEVICE_CONNECTION") == 1 && !manager->IsConnected(); }))
            << Dump();
        ASSERT_TRUE(WaitUntil([&] { return admin->Connected() == 0; }));
        LetReconnectionsRun();
        Frames(5);
        EXPECT_EQ(manager->SocketState(), State::DISCONNECTED) << Dump();
        EXPECT_EQ(events, std::vector<std::string>{"DIFFERENT_DEVICE_CONNECTION"}) << Dump();
        EXPECT_EQ(Handshakes(), handshakes);
        EXPECT_EQ(disconnected, 0);
    }
}

TEST_F(SocketIoManagerConnectionPeerTest, OtherDisconnectMessagesLeaveTheStateReconnecting) {
    const struct {
        std::string event;
        json payload;
        bool withSocketId;
    } cases[] = {
        {"disconnectmessage", json{{"reason", "server maintenance"}}, true},
        {"disconnectmessage", "bye", false},
        {"disconnectmessage_timeout", json{{"reason", "idle"}}, true},
        {"disconnectmessage_timeout", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event + " " + c.payload.dump());
        ASSERT_TRUE(ConnectAndWait()) << Dump();
        EXPECT_EQ(admin->Push(c.event, c.payload, c.withSocketId), 1);
        ASSERT_TRUE(Barrier()) << Dump();
        EXPECT_EQ(manager->SocketState(), State::RECONNECTING) << Dump();
        EXPECT_EQ(Count("DIFFERENT_DEVICE_CONNECTION"), 0);
    }
}

// The same message with a reason that differs in case is an ordinary disconnect message.
TEST_F(SocketIoManagerConnectionPeerTest, AnOtherDeviceReasonMatchesExactly) {
    EXPECT_EQ(admin->Push("disconnectmessage", json{{"reason", "Connection From Another Device"}}, true), 1);
    ASSERT_TRUE(Barrier()) << Dump();
    EXPECT_EQ(Count("DIFFERENT_DEVICE_CONNECTION"), 0);
    EXPECT_EQ(manager->SocketState(), State::RECONNECTING);
}

class SocketIoManagerSessionPeerTest : public SocketIoManagerFixture {};

// The game hub admits only sessions it issued: a made-up hash never connects.
TEST_F(SocketIoManagerSessionPeerTest, AHashTheServerDidNotIssueIsRefused) {
    ASSERT_TRUE(StartSimulator());
    MakeManager();
    manager->Connect(serverUrl, "never-issued", true);
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1; })) << Dump();
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(admin->Connected(), 0);
    EXPECT_EQ(manager->SocketState(), State::DISCONNECTED);
}

class SocketIoManagerTlsPeerTest : public SocketIoManagerFixture {};

TEST_F(SocketIoManagerTlsPeerTest, ConnectsOverTlsWithTheTrustedAuthorityOnly) {
    ASSERT_TRUE(StartSimulator({.tls = true}));
    auto trusted = FastSettings();
    trusted.CaFile = certificates.CaFile();
    MakeManager(true, trusted);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    EXPECT_EQ(admin->Push("balance", json{{"coins", 4}}), 1);
    ASSERT_TRUE(Barrier()) << Dump();
    EXPECT_EQ(balances.size(), 1u);
    manager->Disconnect(true);
    ASSERT_TRUE(WaitUntil([&] { return disconnected == 1; })) << Dump();

    auto untrusted = FastSettings();
    untrusted.CaFile = certificates.OtherCaFile();
    manager->SetClientSettings(untrusted);
    events.clear();
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1; })) << Dump();
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(manager->SocketState(), State::DISCONNECTED);
    EXPECT_EQ(admin->Handshakes().size(), 1u);
}

// The program's trusted authorities (kestro --ca-file) serve a socket made without its own.
TEST_F(SocketIoManagerTlsPeerTest, TrustsTheProgramsAuthoritiesWithoutItsOwn) {
    ASSERT_TRUE(StartSimulator({.tls = true}));
    Platform::Net::SetTrustedCaFile(certificates.CaFile());
    MakeManager();
    bool joined = ConnectAndWait();
    Platform::Net::SetTrustedCaFile("");
    ASSERT_TRUE(joined) << Dump();
    EXPECT_EQ(admin->Handshakes().size(), 1u);
}

} // namespace
} // namespace SocketTest
