/*
 * Runs the socket.io client against a real server in a separate process. Commands travel as "cmd"
 * events that tell the server what to do: echo, drop the transport, kick the client or send raw
 * frames. The recorder turns what the client reports into text lines, and the server's printed
 * output gives the other side's view. Most checks therefore wait for a line and then compare the
 * whole sequence, so that extra events fail as well as missing ones. A server must be started
 * before a client connects, because its port is part of the address.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "SocketIoTestSupport.h"
#include "platform/log/Log.h"
#include "support/PeerProcess.h"

namespace Platform::Net {
namespace {

using namespace SocketIoTest;
using json = nlohmann::json;

// Passed to the recorder for each client. The checks that "bin" and "big" never arrive mean
// something only because both are listed here.
const std::vector<std::string> kEvents = {"query", "seq", "echo", "bin", "withAck", "big", "after"};

// One socket.io server and one client per test.
class SocketIoClientPeerTest : public ::testing::Test {
protected:
    void StartServer(std::vector<std::string> args = {}) {
        // Put in front of the test's own arguments, so each server picks a free port and tests can
        // run side by side.
        args.insert(args.begin(), {"--port", "0"});
        server_ = std::make_unique<TestSupport::PeerProcess>("socketio-server.js", args);
        ASSERT_TRUE(server_->Start()) << server_->Error();
    }

    void Connect(SocketIoOptions options = FastOptions(), const std::string& scheme = "http") {
        client_ = std::make_unique<SocketIoClient>(scheme + "://127.0.0.1:" + std::to_string(server_->Port()),
                                                   std::move(options));
        // Handlers are attached before Connect, so that not even the first event can be missed.
        recorder_.Attach(*client_, kEvents);
        client_->Connect();
    }

    // A failed ASSERT leaves only this helper and not the calling test, because it returns from
    // the function it stands in.
    void ConnectAndWait(SocketIoOptions options = FastOptions()) {
        Connect(std::move(options));
        ASSERT_TRUE(recorder_.WaitFor("connect")) << Dump();
    }

    // Wraps the command in an array because Emit takes the list of event arguments, here exactly
    // one object.
    void Command(json cmd) { client_->Emit("cmd", json::array({std::move(cmd)})); }

    // Proves the connection works now: the server echoes a fresh token.
    void ExpectEcho(const std::string& token) {
        Command({{"op", "emit"}, {"event", "echo"}, {"args", {token}}});
        // The recorder writes an event as its name and the JSON array of its arguments, so the
        // token "still-here" is awaited as echo ["still-here"]. A token used before would match
        // its old line.
        EXPECT_TRUE(recorder_.WaitFor("echo [\"" + token + "\"]")) << Dump();
    }

    // Stays idle for several heartbeats, then asks the server which address it saw. The single
    // "connect" at the end is the real proof: a missed heartbeat would have added a disconnect.
    void CheckHeartbeats(SocketIoProtocol protocol, std::vector<std::string> serverArgs, const std::string& eio) {
        StartServer(std::move(serverArgs));
        auto options = FastOptions();
        options.Protocol = protocol;
        ConnectAndWait(options);
        std::this_thread::sleep_for(700ms); // several heartbeat periods
        Command({{"op", "query"}});
        ASSERT_TRUE(recorder_.WaitForPrefix("query ")) << Dump();
        // The "?" and "&" around it require the version to be the first query parameter and to
        // match in full. The reply is the last line because nothing else is asked for.
        EXPECT_NE(recorder_.Lines().back().find("?" + eio + "&"), std::string::npos) << Dump();
        EXPECT_EQ(recorder_.ClientEvents(), std::vector<std::string>{"connect"}) << Dump();
    }

    // Counts the server's output lines so far. That output comes from another process, so it can
    // lag behind what the client has already seen.
    int ServerCount(const std::string& line) const { return CountLines(server_->Output(), line); }

    // Both sides' logs for failure messages. It also works before a server exists.
    std::string Dump() const {
        std::string text = "client:";
        for (const auto& line : recorder_.Lines()) text += "\n  " + line;
        return text + "\nserver:\n" + (server_ ? server_->Output() : "");
    }

    // The order matters: the client is destroyed first, while the server still runs and the
    // recorder that its handlers write to still exists.
    Recorder recorder_;
    std::unique_ptr<TestSupport::PeerProcess> server_;
    std::unique_ptr<SocketIoClient> client_;
};

TEST_F(SocketIoClientPeerTest, ServerSeesTheQueryInOrderAndEscaped) {
    StartServer();
    auto options = FastOptions();
    // Characters with a meaning in addresses, a space and a two-byte UTF-8 letter. "+" must become
    // %2B, as a bare one would be read as a space, and "é" becomes %C3%A9.
    options.Query = {{"hashid", "ab+/c"}, {"newSess", "true"}, {"x y", "é&"}};
    ConnectAndWait(options);
    EXPECT_TRUE(client_->IsConnected());
    EXPECT_FALSE(client_->SessionId().empty());

    Command({{"op", "query"}});
    ASSERT_TRUE(recorder_.WaitForPrefix("query ")) << Dump();
    std::string line;
    for (const auto& l : recorder_.Lines())
        if (l.rfind("query ", 0) == 0) line = l;
    // Cuts off the six characters of "query " and takes the first event argument from the JSON
    // array that is left.
    auto reply = json::parse(line.substr(6))[0];
    EXPECT_EQ(reply["url"], "/socket.io/?EIO=4&transport=websocket&hashid=ab%2B%2Fc&newSess=true&x%20y=%C3%A9%26");
    EXPECT_EQ(reply["query"]["hashid"], "ab+/c");
    EXPECT_EQ(reply["query"]["x y"], "é&");
}

TEST_F(SocketIoClientPeerTest, DeliversEventsInOrderWithTheirArguments) {
    StartServer();
    ConnectAndWait();
    // An object, an array, a string and a null, to show that the arguments keep their types and
    // their number.
    json args = json::array({json{{"coins", 5}, {"reason", "spin"}}, json::array({1, 2}), "text", nullptr});
    Command({{"op", "emit"}, {"event", "echo"}, {"args", args}});
    Command({{"op", "burst"}, {"event", "seq"}, {"count", 200}});
    // Waiting for the last number of the burst is enough, since the comparison below finds a gap
    // or a swap before it.
    ASSERT_TRUE(recorder_.WaitFor("seq [199]")) << Dump();

    std::vector<std::string> expected = {"echo " + args.dump()};
    for (int i = 0; i < 200; ++i) expected.push_back("seq [" + std::to_string(i) + "]");
    std::vector<std::string> seen;
    // Keeps just the two events under test, so lines such as "connect" do not disturb the
    // comparison.
    for (const auto& line : recorder_.Lines())
        if (line.rfind("seq ", 0) == 0 || line.rfind("echo ", 0) == 0) seen.push_back(line);
    EXPECT_EQ(seen, expected);
}

TEST_F(SocketIoClientPeerTest, ReconnectsWhenTheServerDropsTheTransport) {
    StartServer();
    auto options = FastOptions();
    options.ReconnectionAttempts = 3;
    ConnectAndWait(options);

    // The first two tries are refused, the third gets through.
    Command({{"op", "drop"}, {"refuse", 2}});
    // The number after "reconnect" is the attempt that succeeded: with two refusals it is 3, which
    // is also the last one allowed.
    ASSERT_TRUE(recorder_.WaitForPrefix("reconnect ")) << Dump();
    EXPECT_EQ(recorder_.ClientEvents(),
              (std::vector<std::string>{"connect", "disconnect transport close", "reconnect_attempt 1",
                                        "reconnect_attempt 2", "reconnect_attempt 3", "reconnect 3"}))
        << Dump();
    EXPECT_TRUE(client_->IsConnected());
    EXPECT_EQ(ServerCount("REFUSED"), 2);
    ExpectEcho("after-reconnect");
}

TEST_F(SocketIoClientPeerTest, ReportsReconnectFailedOnceWhenTheAttemptsRunOut) {
    StartServer();
    auto options = FastOptions();
    options.ReconnectionAttempts = 3;
    ConnectAndWait(options);

    // Far more refusals than the client will try, so it must give up by itself.
    Command({{"op", "drop"}, {"refuse", 1000}});
    ASSERT_TRUE(recorder_.WaitFor("reconnect_failed")) << Dump();
    EXPECT_EQ(recorder_.ClientEvents(),
              (std::vector<std::string>{"connect", "disconnect transport close", "reconnect_attempt 1",
                                        "reconnect_attempt 2", "reconnect_attempt 3", "reconnect_failed"}))
        << Dump();
    EXPECT_FALSE(client_->IsConnected());

    // Connecting again tries anew, but the failure is reported only once per client.
    client_->Connect();
    // The first round left one such line, so a second one shows that the new round has also
    // reached its last attempt.
    ASSERT_TRUE(recorder_.WaitUntil([](const auto& lines) {
        return std::count(lines.begin(), lines.end(), "reconnect_attempt 3") == 2;
    })) << Dump();
    std::this_thread::sleep_for(300ms); // many reconnection delays: room for a wrong extra report
    EXPECT_EQ(recorder_.Count("reconnect_failed"), 1) << Dump();
    EXPECT_EQ(ServerCount("REFUSED"), 7) << Dump(); // 3 attempts, then a first try and 3 attempts
}

TEST_F(SocketIoClientPeerTest, ServerSideDisconnectIsNotFollowedByReconnection) {
    StartServer();
    ConnectAndWait();
    Command({{"op", "kick"}});
    ASSERT_TRUE(recorder_.WaitFor("disconnect io server disconnect")) << Dump();
    // Leaves time for a reconnection that must not come. The server's output would then show a
    // second connection.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(recorder_.ClientEvents(), (std::vector<std::string>{"connect", "disconnect io server disconnect"}));
    EXPECT_EQ(ServerCount("CONNECTION 2"), 0);
    EXPECT_FALSE(client_->IsConnected());
}

TEST_F(SocketIoClientPeerTest, ClientCloseIsFinal) {
    StartServer();
    ConnectAndWait();
    client_->Close();
    ASSERT_TRUE(recorder_.WaitFor("disconnect io client disconnect")) << Dump();
    // After Close this call must have no effect: no event, no second connection.
    client_->Connect();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(recorder_.ClientEvents(), (std::vector<std::string>{"connect", "disconnect io client disconnect"}));
    EXPECT_EQ(ServerCount("CONNECTION 2"), 0);
    EXPECT_FALSE(client_->IsConnected());
}

// Destroying the client right after Close still lets the leave packet reach the server.
TEST_F(SocketIoClientPeerTest, DestructionAfterCloseLeavesTheNamespaceCleanly) {
    StartServer();
    ConnectAndWait();
    client_->Close();
    client_.reset();
    auto left = [&] { return ServerCount("DISCONNECT client namespace disconnect") == 1; };
    // The server reports the leave from its own process, so its output is polled for up to 100
    // times 20 ms, about two seconds.
    for (int i = 0; i < 100 && !left(); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(left()) << server_->Output();
    // This reason would mean that the socket went away before the leave packet was read.
    EXPECT_EQ(ServerCount("DISCONNECT transport close"), 0) << server_->Output();
}

// With short server heartbeats the connection only lasts when the client keeps its side of them.
TEST_F(SocketIoClientPeerTest, KeepsEngineIo4Heartbeats) {
    CheckHeartbeats(SocketIoProtocol::EngineIo4, {"--ping", "100", "100"}, "EIO=4");
}

// In protocol 3 the client sends the pings and the server answers, the reverse of protocol 4, so
// both directions need a test.
TEST_F(SocketIoClientPeerTest, KeepsEngineIo3HeartbeatsWithAllowEio3) {
    CheckHeartbeats(SocketIoProtocol::EngineIo3, {"--eio3", "--ping", "100", "100"}, "EIO=3");
}

TEST_F(SocketIoClientPeerTest, Eio3ClientIsRefusedByAServerWithoutAllowEio3) {
    StartServer();
    auto options = FastOptions();
    options.Protocol = SocketIoProtocol::EngineIo3;
    // Without retries the refusal is reported and the client stops there.
    options.Reconnection = false;
    Connect(options);
    ASSERT_TRUE(recorder_.WaitForPrefix("error ")) << Dump();
    EXPECT_EQ(recorder_.Count("connect"), 0);
}

TEST_F(SocketIoClientPeerTest, SurvivesMalformedBinaryAndAckPackets) {
    StartServer();
    ConnectAndWait();
    // The first digit is the Engine.IO packet type and, after a 4, the second is the Socket.IO
    // type, so "42" starts an event. The list has empty and unknown packets, broken JSON, acks for
    // nothing that was sent, a second handshake and an event for another namespace. None of them
    // may end the connection or reach a handler.
    json frames = json::array({"", "9", "4", "4x", "42[", "42{}", "42[1]", "42[\"echo\"]trailing", "43[]", "4312[]",
                               "41{}", "47", "451-[\"bin\",{\"_placeholder\":true,\"num\":0}]", "0{bad",
                               "0{\"sid\":\"other\",\"pingInterval\":1,\"pingTimeout\":1}", "5", "6", "2probe",
                               "42/other,[\"echo\",\"wrong namespace\"]"});
    Command({{"op", "raw"}, {"frames", frames}, {"binary", {1, 5, 300}}});
    Command({{"op", "binary"}});
    Command({{"op", "ack"}});
    // Sent last, so its echo shows that the connection outlived everything before it. Only then do
    // the counts below say something.
    ExpectEcho("still-here");
    // An event that asks for an acknowledgement is still delivered, with its ordinary arguments
    // alone.
    EXPECT_EQ(recorder_.Count("withAck [1]"), 1) << Dump();
    EXPECT_EQ(recorder_.Count("bin"), 0);
    for (const auto& line : recorder_.Lines()) EXPECT_EQ(line.rfind("echo [\"wrong", 0), std::string::npos) << line;
    EXPECT_EQ(recorder_.ClientEvents(), std::vector<std::string>{"connect"}) << Dump();
}

TEST_F(SocketIoClientPeerTest, OversizedFrameDropsTheConnectionAndItReconnects) {
    StartServer();
    auto options = FastOptions();
    // The 10000 bytes asked for below are well over this limit, while the small commands and
    // echoes stay under it.
    options.MaxFrameBytes = 4096;
    ConnectAndWait(options);
    Platform::Log::Capture log;
    Command({{"op", "big"}, {"bytes", 10000}});
    ASSERT_TRUE(recorder_.WaitFor("reconnect 1")) << Dump();
    EXPECT_TRUE(log.Contains("socket.io: disconnected (transport error: read: a frame over the size limit)"));
    // The reason is "transport error", since the client itself gave up the connection, and not the
    // "transport close" of a server that hangs up.
    EXPECT_EQ(recorder_.ClientEvents(),
              (std::vector<std::string>{"connect", "disconnect transport error", "reconnect_attempt 1", "reconnect 1"}));
    EXPECT_EQ(recorder_.Count("big"), 0);
    ExpectEcho("after-big");
}

} // namespace
} // namespace Platform::Net
