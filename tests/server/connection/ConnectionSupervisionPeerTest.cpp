#include "support/AnalyticsTap.h"
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ConnectionPeerFixture.h"
#include "platform/ui/Button.h"
#include "ui/connection/LostConnectionDialog.h"

namespace ConnectionTest {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using Morrowgate::KestroCasino::DialogName;

// The whole road of a lost connection: the socket, the supervisor, the overlay and the dialogs
// against the simulator, which is stopped and started again on the same port.
class ConnectionSupervisionPeerTest : public ConnectionPeerFixture {
protected:
    void SetUp() override {
        BuildLobbyScene();
        ASSERT_TRUE(StartSimulator());
        port = simulator->Port();
    }

    // Reconnection tries this far apart leave time to start the simulator again in between.
    void SlowTries() {
        Morrowgate::KestroCasino::SocketIoManager::ClientSettings settings;
        settings.ReconnectionDelay = 700ms;
        settings.ReconnectionDelayMax = 3000ms;
        helper->SocketIo()->SetClientSettings(settings);
    }

    bool Restart() { return StartSimulator(port); }

    void TapRetry() {
        auto* dialog = dynamic_cast<LostConnectionDialog*>(popups->GetActiveDialog(DialogName::LOST_CONNECTION));
        ASSERT_NE(dialog, nullptr);
        Frames(2); // open: its buttons answer after its one-frame opening
        dialog->GetButton(0)->onClick.Invoke();
    }

    int port = 0;
    Journal journal;
    TestSupport::AnalyticsTap analytics;
};

TEST_F(ConnectionSupervisionPeerTest, AServerBackWithinTheTriesHidesTheOverlayAgain) {
    SlowTries();
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    StopSimulator();
    ASSERT_TRUE(WaitUntil([&] { return Count("CONNECTION_LOST") == 1; })) << Dump();
    EXPECT_TRUE(overlay->whiteBG.Get()->ActiveSelf());
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECTED") == 1; }, 6000)) << Dump();
    EXPECT_FALSE(overlay->whiteBG.Get()->ActiveSelf());
    EXPECT_FALSE(DialogOpen(DialogName::LOST_CONNECTION));
    EXPECT_EQ(Count("RECONNECT_FAILED"), 0);
    EXPECT_TRUE(journal.empty());
    const auto reports = analytics.Publisher();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("socket_connection|socket_reconnect|", 0), 0u) << reports[0];
}

TEST_F(ConnectionSupervisionPeerTest, AServerGoneForGoodEndsInTheDialogAndRetryConnectsOnceItIsBack) {
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    StopSimulator();
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1; }, 6000)) << Dump();
    ASSERT_TRUE(WaitUntil([&] { return DialogOpen(DialogName::LOST_CONNECTION); })) << Dump();
    ASSERT_TRUE(WaitUntil([&] { return !overlay->whiteBG.Get()->ActiveSelf(); }, 200));

    // Retry while the server is still away: it must end in the overlay or the dialog again.
    TapRetry();
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 2 && DialogOpen(DialogName::LOST_CONNECTION); },
                          6000))
        << Dump();
    EXPECT_EQ(overlay->reconnectAttempts, 2);

    ASSERT_TRUE(Restart());
    const int connectedBefore = Count("SOCKET_CONNECTED");
    TapRetry();
    ASSERT_TRUE(WaitUntil([&] { return Count("SOCKET_CONNECTED") > connectedBefore && SocketState() == State::CONNECTED; }))
        << Dump();
    EXPECT_FALSE(DialogOpen(DialogName::LOST_CONNECTION));
    EXPECT_EQ(socketAdmin->Connected(), 1);
}

// A server that refuses the namespace (a middleware's connect error) while the socket reconnects
// ends in the dialog like a server that is gone; Retry refused again opens it again.
TEST_F(ConnectionSupervisionPeerTest, ANamespaceRefusedWhileReconnectingEndsInTheDialogAndRetryReconnects) {
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    socketAdmin->RefuseNamespace(2);
    socketAdmin->EndConnections("drop");
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 1 && DialogOpen(DialogName::LOST_CONNECTION); }))
        << Dump();
    EXPECT_EQ(SocketState(), State::DISCONNECTED);
    ASSERT_TRUE(WaitUntil([&] { return !overlay->whiteBG.Get()->ActiveSelf(); }, 200));

    TapRetry();
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECT_FAILED") == 2 && DialogOpen(DialogName::LOST_CONNECTION); }))
        << Dump();

    const int connectedBefore = Count("SOCKET_CONNECTED");
    TapRetry();
    ASSERT_TRUE(WaitUntil([&] { return Count("SOCKET_CONNECTED") > connectedBefore && SocketState() == State::CONNECTED; }))
        << Dump();
    EXPECT_FALSE(DialogOpen(DialogName::LOST_CONNECTION));
}

// A connect whose first try fails and whose next try joins is the session's connection.
TEST_F(ConnectionSupervisionPeerTest, AConnectionAfterAFailedFirstTryStartsTheSession) {
    socketAdmin->Refuse(1);
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return Count("SOCKET_CONNECTED") == 1 && Count("RECONNECTED") == 1; })) << Dump();
    EXPECT_EQ(SocketState(), State::CONNECTED);
    EXPECT_NE(helper->Session_Id, "");
    EXPECT_EQ(helper->Session_Id, helper->SocketIo()->GetSessionID());
    ASSERT_TRUE(WaitUntil([&] { return !overlay->whiteBG.Get()->ActiveSelf(); }, 200));
}

TEST_F(ConnectionSupervisionPeerTest, AnotherDeviceShowsSessionEndedAndTheSocketStaysDown) {
    RecordingFacebook facebook(journal);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    ASSERT_EQ(socketAdmin->Push("disconnectmessage", json{{"reason", "connection from another device"}}, true), 1);
    ASSERT_TRUE(WaitUntil([&] { return DialogOpen(DialogName::SESSION_ENDED); })) << Dump();
    EXPECT_EQ(journal, (Journal{"LogoutOfFacebook"}));
    ASSERT_TRUE(WaitUntil([&] { return socketAdmin->Connected() == 0; }));
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        std::this_thread::sleep_for(4ms);
    }
    EXPECT_EQ(Handshakes(), 1);
    EXPECT_EQ(Count("CONNECTION_LOST"), 0) << Dump();
    EXPECT_FALSE(overlay->whiteBG.Get()->ActiveSelf());
}

} // namespace
} // namespace ConnectionTest
