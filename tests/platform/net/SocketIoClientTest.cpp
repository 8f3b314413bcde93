/*
 * Tests the socket.io client where no server ever answers: silent, refused and unusable addresses,
 * destruction at awkward moments, and what goes into the log. A listener that accepts the TCP
 * connection but stays silent keeps the client in its connecting state, so short timeouts decide
 * when something happens. Events arrive through handlers while the test waits on a recorder, which
 * must therefore be attached before Connect.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "SocketIoTestSupport.h"
#include "platform/log/Log.h"
#include "support/LoopbackPort.h"

namespace Platform::Net {
namespace {

using namespace SocketIoTest;

// A loopback port whose TCP handshake completes (the kernel's backlog) but that never answers.
struct SilentListener : TestSupport::LoopbackPort {
    SilentListener() : LoopbackPort(Mode::Silent) {}
};

TEST(SocketIoClientTest, TryTimesOutAgainstAServerThatNeverAnswers) {
    SilentListener listener;
    ASSERT_NE(listener.Port(), 0);
    // Over http the client waits for the answer to its upgrade request, over https already for the
    // TLS handshake. One timeout has to cover both.
    for (const char* scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        Recorder recorder;
        auto options = FastOptions();
        options.ConnectTimeout = 200ms;
        options.ReconnectionAttempts = 1;
        SocketIoClient client(std::string(scheme) + "://127.0.0.1:" + std::to_string(listener.Port()), options);
        recorder.Attach(client, {});
        client.Connect();
        ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
        // The first try is not counted as an attempt, so a limit of 1 gives two tries and two
        // timeouts before the client gives up.
        EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"error connect timeout", "reconnect_attempt 1",
                                                              "error connect timeout", "reconnect_failed"}));
    }
}

TEST(SocketIoClientTest, UnusableAddressIsReportedAsAnError) {
    // An unsupported scheme, no scheme at all, and a scheme without a host.
    for (const char* url : {"ftp://127.0.0.1:1", "127.0.0.1:80", "http://"}) {
        Recorder recorder;
        SocketIoClient client(url, FastOptions());
        recorder.Attach(client, {});
        client.Connect();
        EXPECT_TRUE(recorder.WaitFor("error invalid server address")) << url;
    }
}

TEST(SocketIoClientTest, RefusedPortRetriesUpToTheLimit) {
    int port = 0;
    {
        // Released at the end of this block, so the connections below find nobody listening and
        // are refused.
        SilentListener closedAgain; // a port that was free a moment ago
        port = closedAgain.Port();
    }
    Recorder recorder;
    auto options = FastOptions();
    options.ReconnectionAttempts = 2;
    SocketIoClient client("ws://127.0.0.1:" + std::to_string(port), options);
    recorder.Attach(client, {});
    client.Connect();
    ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
    EXPECT_EQ(recorder.ClientEvents(),
              (std::vector<std::string>{"reconnect_attempt 1", "reconnect_attempt 2", "reconnect_failed"}));
    EXPECT_FALSE(client.IsConnected());
}

TEST(SocketIoClientTest, CanBeDestroyedFromItsOwnHandler) {
    SilentListener listener;
    // A shared holder around the owning pointer lets the handler reach its own client and destroy
    // it.
    auto client = std::make_shared<std::unique_ptr<SocketIoClient>>();
    auto options = FastOptions();
    options.ConnectTimeout = 50ms;
    *client = std::make_unique<SocketIoClient>("ws://127.0.0.1:" + std::to_string(listener.Port()), options);
    // Shared with the handler, which may still be returning when the test goes on.
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto done = std::make_shared<Recorder>();
    (*client)->OnError([client, calls, done](const std::string&) {
        ++*calls;
        // Empties the shared holder first, then destroys the client while its handler is still
        // running. The destructor must not wait for this handler to return, and the captured
        // "done" must stay usable after it.
        auto self = std::move(*client); // the last owner
        self.reset();
        done->Add("destroyed");
    });
    (*client)->Connect();
    ASSERT_TRUE(done->WaitFor("destroyed"));
    std::this_thread::sleep_for(200ms); // reconnection would have failed again by now
    EXPECT_EQ(*calls, 1);
}

TEST(SocketIoClientTest, DestructionWhileConnectingJoinsPromptly) {
    SilentListener listener;
    // Each round destroys the client at the end of the loop body, while the TLS handshake is still
    // waiting. Repeating it gives different timings a chance.
    for (int i = 0; i < 5; ++i) {
        SocketIoClient client("https://127.0.0.1:" + std::to_string(listener.Port()), FastOptions());
        // This also covers the abandoned try: destruction must not report it as an error.
        client.OnError([](const std::string&) { ADD_FAILURE() << "no handler runs after destruction"; });
        client.Connect();
        client.Emit("ignored");
    }
}

TEST(SocketIoClientTest, EmitWhileNotConnectedIsDroppedWithAWarning) {
    Log::Capture capture;
    Recorder recorder;
    SilentListener listener;
    auto options = FastOptions();
    // One timeout then ends the test's only try, with no retries to wait for.
    options.Reconnection = false;
    options.ConnectTimeout = 50ms;
    SocketIoClient client("ws://127.0.0.1:" + std::to_string(listener.Port()), options);
    recorder.Attach(client, {});
    // Emitted even before Connect. The event is not kept for later, and the warning names it.
    client.Emit("early", {1});
    client.Connect();
    ASSERT_TRUE(recorder.WaitFor("error connect timeout"));
    EXPECT_TRUE(capture.Contains(Log::Level::Warning, "dropped the emitted event \"early\""));
}

TEST(SocketIoClientTest, LogsNeverCarryTheQuery) {
    Log::Capture capture;
    Recorder recorder;
    SilentListener listener;
    auto options = FastOptions();
    options.Query = {{"hashid", "SECRET-HASH"}};
    // One retry, so the log lines of a reconnection are covered as well as those of the first try.
    options.ReconnectionAttempts = 1;
    options.ConnectTimeout = 50ms;
    SocketIoClient client("ws://127.0.0.1:" + std::to_string(listener.Port()), options);
    recorder.Attach(client, {});
    client.Connect();
    ASSERT_TRUE(recorder.WaitFor("reconnect_failed"));
    // Shows that the address was logged and captured. Without this, the two checks below would
    // also pass on an empty log.
    EXPECT_TRUE(capture.Contains("socket.io: connecting to ws://127.0.0.1:"));
    EXPECT_FALSE(capture.Contains("SECRET-HASH"));
    EXPECT_FALSE(capture.Contains("hashid"));
}

} // namespace
} // namespace Platform::Net
