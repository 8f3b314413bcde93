/*
 * Runs the connection helper against a live simulator and checks when it reconnects, returns to
 * the lobby or opens a dialog. Tests connect first, then cause a pause, a disconnect or a server
 * message, and compare the handshake count, the raised events and the journal that the doubles
 * write into. Since replies arrive over a real socket, tests wait for a condition, and to prove
 * that nothing happens they let the socket run for a while.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ConnectionPeerFixture.h"
#include "platform/storage/LocalSettings.h"

namespace ConnectionTest {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

class ConnectionHelperPeerTest : public ConnectionPeerFixture {
protected:
    // Only starts the simulator. Each test connects by itself, so it can put its doubles in place
    // or inspect the stored settings beforehand.
    void SetUp() override { ASSERT_TRUE(StartSimulator()); }

    // Frames with real pauses, long enough for a stray reconnection to show up.
    void LetTheSocketRun() {
        // 150 rounds of at least 4 ms give no less than 0.6 seconds.
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            std::this_thread::sleep_for(4ms);
        }
    }

    // The doubles hold a reference to this journal, so it must outlive them; they are locals of
    // the tests.
    Journal journal;
};

TEST_F(ConnectionHelperPeerTest, TheFirstConnectAfterInstallationStoresTheSocketsOwnId) {
    auto* settings = Platform::LocalSettings::Current();
    // Confirms a clean start: the key must be missing for the connection to count as the first
    // one, which the handshake then reports as newSess "true".
    ASSERT_FALSE(settings->HasKey(ConnectionHelper::SOCKET_CONNECTION_KEY));
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    const std::string socketId = helper->SocketIo()->GetSessionID();
    EXPECT_FALSE(socketId.empty());
    EXPECT_EQ(helper->Session_Id, socketId);
    EXPECT_EQ(settings->GetString(ConnectionHelper::SAVED_SESSION_ID), socketId);
    EXPECT_TRUE(settings->HasKey(ConnectionHelper::SOCKET_CONNECTION_KEY));
    EXPECT_TRUE(helper->IsInternetConnected());
    auto handshakes = socketAdmin->Handshakes();
    ASSERT_EQ(handshakes.size(), 1u);
    EXPECT_EQ(handshakes[0]["query"]["newSess"], "true");
}

TEST_F(ConnectionHelperPeerTest, AResumeReconnectsOnlyADisconnectedSocketWithoutALostConnectionDialog) {
    RecordingDialogs dialogs(journal);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    engine.SetPaused(true);
    engine.SetPaused(false); // connected: nothing
    LetTheSocketRun();
    EXPECT_EQ(Handshakes(), 1);

    helper->DisconnectWithoutTriggeringEvent();
    // The resume must find the socket already down; otherwise the checks below would only repeat
    // the connected case.
    ASSERT_TRUE(WaitUntil([&] { return SocketState() == State::DISCONNECTED; })) << Dump();
    dialogs.lostConnectionOpen = true;
    engine.SetPaused(true);
    engine.SetPaused(false); // the dialog's Retry is the way back
    LetTheSocketRun();
    EXPECT_EQ(Handshakes(), 1);

    dialogs.lostConnectionOpen = false;
    engine.SetPaused(true);
    engine.SetPaused(false);
    ASSERT_TRUE(WaitUntil([&] { return SocketState() == State::CONNECTED && Handshakes() == 2; })) << Dump();
    // The second handshake carries the session hash without its trailing "==".
    EXPECT_EQ(socketAdmin->Handshakes()[1]["query"]["hashid"], "c2Vzc2lvbg");
}

TEST_F(ConnectionHelperPeerTest, ACleanDisconnectDuringAGameReturnsToTheLobbyWithoutADialog) {
    RecordingDialogs dialogs(journal);
    RecordingLobby lobbyDouble(journal);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    lobbyDouble.gameOpen = true;
    helper->DisconnectWithoutTriggeringEvent();
    ASSERT_TRUE(WaitUntil([&] { return !journal.empty(); })) << Dump();
    // Runs on after the first entry, so that a dialog opened late would still show up in the exact
    // comparison.
    LetTheSocketRun();
    EXPECT_EQ(journal, (Journal{"ReturnToLobby true"}));
    EXPECT_EQ(SocketState(), State::DISCONNECTED);
    EXPECT_EQ(Count("RELOAD_LOBBY_AFTER_DISCONNECT"), 0);
}

TEST_F(ConnectionHelperPeerTest, AnotherDeviceEndsTheSessionHereAndTheSocketStaysDown) {
    RecordingDialogs dialogs(journal);
    RecordingFacebook facebook(journal);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    ASSERT_EQ(socketAdmin->Push("disconnectmessage", json{{"reason", "connection from another device"}}, true), 1);
    ASSERT_TRUE(WaitUntil([&] { return journal.size() == 2; })) << Dump();
    // The order matters here: the logout comes before the dialog.
    EXPECT_EQ(journal, (Journal{"LogoutOfFacebook", "Open SESSION_ENDED"}));
    ASSERT_TRUE(WaitUntil([&] { return socketAdmin->Connected() == 0; }));
    LetTheSocketRun();
    EXPECT_EQ(Handshakes(), 1);
    EXPECT_FALSE(helper->IsInternetConnected());
    EXPECT_EQ(Count("CONNECTION_LOST"), 0) << Dump();
}

TEST_F(ConnectionHelperPeerTest, AnAutomaticReconnectClosesTheLostConnectionDialog) {
    RecordingDialogs dialogs(journal);
    ASSERT_TRUE(ConnectAndWait()) << Dump();
    socketAdmin->EndConnections("drop");
    ASSERT_TRUE(WaitUntil([&] { return Count("RECONNECTED") == 1; })) << Dump();
    EXPECT_TRUE(helper->InternetConnected);
    // The dialog is closed without first being reported as open: the double's flag is still false
    // here.
    ASSERT_TRUE(WaitUntil([&] { return !journal.empty(); })) << Dump();
    EXPECT_EQ(journal, (Journal{"Close LOST_CONNECTION"}));
}

// A disconnect notice of a socket that a newer, connected one already replaced: the session is
// picked up again, by a lobby reload after a pause, else through the lost-connection dialog.
TEST_F(ConnectionHelperPeerTest, ALateDisconnectNoticePicksTheSessionUpAgain) {
    // Both passes may share one connection, so the journal and events are cleared each time and
    // the counts apply to a single pass.
    for (bool pausedRecently : {true, false}) {
        SCOPED_TRACE(pausedRecently ? "after a pause" : "without a pause");
        journal.clear();
        events.clear();
        RecordingDialogs dialogs(journal);
        if (SocketState() != State::CONNECTED) ASSERT_TRUE(ConnectAndWait()) << Dump();
        helper->wasPausedRecently = pausedRecently;
        auto* socket = helper->SocketIo();
        // Raises the event by hand while the socket is still connected, which imitates the late
        // notice. The results are checked at once, with no frames in between, so the handler must
        // act within the call.
        socket->OnDisconnected.Raise(socket, Morrowgate::KestroCasino::EmptyEventArgs);
        if (pausedRecently) {
            EXPECT_EQ(Count("RELOAD_LOBBY_AFTER_DISCONNECT"), 1);
            EXPECT_TRUE(journal.empty());
        } else {
            EXPECT_EQ(Count("RELOAD_LOBBY_AFTER_DISCONNECT"), 0);
            EXPECT_EQ(journal, (Journal{"Open LOST_CONNECTION"}));
        }
    }
}

} // namespace
} // namespace ConnectionTest
