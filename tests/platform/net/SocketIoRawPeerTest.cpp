#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "SocketIoTestSupport.h"
#include "support/PeerProcess.h"

namespace Platform::Net {
namespace {

using namespace SocketIoTest;
using json = nlohmann::json;

// A bare WebSocket server that writes the frames the client asks for in its query and prints
// every frame it receives: the failures a well-behaved socket.io server never shows.
class SocketIoRawPeerTest : public ::testing::Test {
public:
    void SetUp() override {
        server_ = std::make_unique<TestSupport::PeerProcess>("socketio-server.js",
                                                             std::vector<std::string>{"--port", "0", "--raw"});
        ASSERT_TRUE(server_->Start()) << server_->Error();
    }

    void Connect(const json& frames, SocketIoOptions options) {
        options.Query = {{"frames", frames.dump()}};
        client_ = std::make_unique<SocketIoClient>("ws://127.0.0.1:" + std::to_string(server_->Port()), options);
        recorder_.Attach(*client_, {"e"});
        client_->Connect();
    }

    std::string Dump() const {
        std::string text = "client:";
        for (const auto& line : recorder_.Lines()) text += "\n  " + line;
        return text + "\nserver:\n" + server_->Output();
    }

    Recorder recorder_;
    std::unique_ptr<TestSupport::PeerProcess> server_;
    std::unique_ptr<SocketIoClient> client_;
};

const std::string kShortOpen = R"(0{"sid":"s1","upgrades":[],"pingInterval":100,"pingTimeout":100})";

TEST_F(SocketIoRawPeerTest, EngineIo4ClientAnswersPingsAndGivesUpWithoutThem) {
    auto options = FastOptions();
    options.Reconnection = false;
    Connect(json::array({kShortOpen, R"(40{"sid":"n1"})", "2", R"(42["e",1])"}), options);
    ASSERT_TRUE(recorder_.WaitFor("disconnect ping timeout")) << Dump();
    EXPECT_EQ(recorder_.Lines(), (std::vector<std::string>{"connect", "e [1]", "disconnect ping timeout"}));
    EXPECT_EQ(client_->SessionId(), "s1");
    auto output = server_->Output();
    EXPECT_EQ(CountLines(output, "RAW 40"), 1) << output; // joined the main namespace
    EXPECT_EQ(CountLines(output, "RAW 3"), 1) << output;  // answered the one ping
    EXPECT_EQ(CountLines(output, "RAW 2"), 0) << output;
}

TEST_F(SocketIoRawPeerTest, EngineIo3ClientPingsAndGivesUpWithoutPongs) {
    auto options = FastOptions();
    options.Reconnection = false;
    options.Protocol = SocketIoProtocol::EngineIo3;
    Connect(json::array({kShortOpen, "40"}), options);
    ASSERT_TRUE(recorder_.WaitFor("disconnect ping timeout")) << Dump();
    EXPECT_EQ(recorder_.Lines(), (std::vector<std::string>{"connect", "disconnect ping timeout"}));
    auto output = server_->Output();
    EXPECT_EQ(CountLines(output, "RAW 40"), 0) << output; // the server joins it by itself
    EXPECT_GE(CountLines(output, "RAW 2"), 1) << output;
}

TEST_F(SocketIoRawPeerTest, MalformedOpenPacketFailsTheTry) {
    auto options = FastOptions();
    options.ReconnectionAttempts = 1;
    Connect(json::array({"0{\"sid\":"}), options);
    ASSERT_TRUE(recorder_.WaitFor("reconnect_failed")) << Dump();
    auto lines = recorder_.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("error parse error", 0), 0u) << Dump();
    EXPECT_EQ(recorder_.Count("connect"), 0);
    EXPECT_EQ(recorder_.Count("reconnect_attempt 1"), 1);
}

// A refusal ends the connecting like attempts that ran out, so whoever waits hears of it.
TEST_F(SocketIoRawPeerTest, RefusedNamespaceEndsWithReconnectFailedWithoutReconnection) {
    auto options = FastOptions();
    Connect(json::array({kShortOpen, R"(44{"message":"not allowed"})"}), options);
    ASSERT_TRUE(recorder_.WaitFor("reconnect_failed")) << Dump();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(recorder_.Lines(), (std::vector<std::string>{"error connect error: not allowed", "reconnect_failed"}));
    EXPECT_EQ(CountLines(server_->Output(), "CONNECTION 2"), 0);
}

// Heartbeat times far beyond any timer's range: Engine.IO 4 must not time out at once, Engine.IO 3
// must not ping in a busy loop.
void CheckHugeHeartbeatTimes(SocketIoRawPeerTest& test, SocketIoProtocol protocol) {
    const std::string hugeOpen =
        R"(0{"sid":"s1","upgrades":[],"pingInterval":9223372036855,"pingTimeout":9223372036855})";
    auto options = FastOptions();
    options.Reconnection = false;
    options.Protocol = protocol;
    test.Connect(json::array({hugeOpen, "40"}), options);
    ASSERT_TRUE(test.recorder_.WaitFor("connect")) << test.Dump();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(test.client_->IsConnected()) << test.Dump();
    EXPECT_EQ(test.recorder_.Lines(), std::vector<std::string>{"connect"});
    EXPECT_LE(CountLines(test.server_->Output(), "RAW 2"), 1) << "pings sent";
}

TEST_F(SocketIoRawPeerTest, HugeHeartbeatTimesAreHeldWithinBoundsWithEngineIo4) {
    CheckHugeHeartbeatTimes(*this, SocketIoProtocol::EngineIo4);
}

TEST_F(SocketIoRawPeerTest, HugeHeartbeatTimesAreHeldWithinBoundsWithEngineIo3) {
    CheckHugeHeartbeatTimes(*this, SocketIoProtocol::EngineIo3);
}

TEST_F(SocketIoRawPeerTest, EventsBeforeJoiningAreIgnored) {
    auto options = FastOptions();
    options.Reconnection = false;
    Connect(json::array({R"(42["e","early"])", kShortOpen, R"(42["e","before join"])", R"(40{"sid":"n"})",
                         R"(42["e","joined"])", "2"}),
            options);
    ASSERT_TRUE(recorder_.WaitFor("e [\"joined\"]")) << Dump();
    EXPECT_EQ(recorder_.Count("e [\"early\"]"), 0);
    EXPECT_EQ(recorder_.Count("e [\"before join\"]"), 0);
}

} // namespace
} // namespace Platform::Net
