#include <gtest/gtest.h>

#include <future>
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

    // stallClose: the server never answers the client's closing handshake.
    void Make(const json& frames, SocketIoOptions options, bool stallClose = false) {
        options.Query = {{"frames", frames.dump()}};
        if (stallClose) options.Query.emplace_back("stallClose", "1");
        client_ = std::make_unique<SocketIoClient>("ws://127.0.0.1:" + std::to_string(server_->Port()), options);
        recorder_.Attach(*client_, {"e"});
    }

    void Connect(const json& frames, SocketIoOptions options, bool stallClose = false) {
        Make(frames, std::move(options), stallClose);
        client_->Connect();
    }

    bool WaitForServer(const std::string& line) const {
        for (int i = 0; i < 500; ++i) {
            if (CountLines(server_->Output(), line) > 0) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    bool WaitUntilClosed() const {
        for (int i = 0; i < 500 && !client_->IsClosed(); ++i) std::this_thread::sleep_for(20ms);
        return client_->IsClosed();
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
// The raw server never pings: heartbeats long enough to outlast a test.
const std::string kLongOpen = R"(0{"sid":"s1","upgrades":[],"pingInterval":60000,"pingTimeout":60000})";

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

// The leave goes out, the server never answers the close: the client's own thread drops the
// connection after the grace and ends, so that destroying the client then waits for nothing.
TEST_F(SocketIoRawPeerTest, ACloseTheServerNeverAnswersEndsOnTheClientsOwnThread) {
    auto options = FastOptions();
    options.Reconnection = false;
    Connect(json::array({kLongOpen, "40"}), options, true);
    ASSERT_TRUE(recorder_.WaitFor("connect")) << Dump();
    client_->Close();
    ASSERT_TRUE(recorder_.WaitFor("disconnect io client disconnect")) << Dump();
    ASSERT_TRUE(WaitForServer("CLOSE UNANSWERED")) << Dump();
    EXPECT_FALSE(client_->IsClosed()) << "gave up on the close before its grace";
    EXPECT_EQ(CountLines(server_->Output(), "ENDED"), 0) << Dump();

    ASSERT_TRUE(WaitUntilClosed()) << Dump();
    EXPECT_TRUE(WaitForServer("ENDED")) << Dump();
    EXPECT_EQ(CountLines(server_->Output(), "RAW 41"), 1) << Dump();
    client_.reset();
    EXPECT_EQ(recorder_.ClientEvents(), (std::vector<std::string>{"connect", "disconnect io client disconnect"}));
}

TEST_F(SocketIoRawPeerTest, DropHandlersWaitsForTheRunningHandlerAndNoneRunsAfterIt) {
    auto options = FastOptions();
    options.Reconnection = false;
    Make(json::array({kLongOpen, "40", R"(42["e",1])", R"(42["e",2])"}), options);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    client_->On("e", [this, released](const json& args) {
        recorder_.Add("e start " + args.dump());
        released.wait();
        recorder_.Add("e end");
    });
    client_->Connect();
    ASSERT_TRUE(recorder_.WaitFor("e start [1]")) << Dump();

    std::thread dropper([this] {
        client_->DropHandlers();
        recorder_.Add("dropped");
    });
    // Room for DropHandlers to return early, were it not waiting for the handler.
    std::this_thread::sleep_for(100ms);
    release.set_value();
    dropper.join();
    client_->OnConnect([this] { recorder_.Add("registered after the drop"); });

    // The thread handles what came in order, so once it has ended the second event was seen.
    client_->Close();
    ASSERT_TRUE(WaitUntilClosed()) << Dump();
    EXPECT_EQ(recorder_.Lines(), (std::vector<std::string>{"connect", "e start [1]", "e end", "dropped"}));
}

TEST_F(SocketIoRawPeerTest, AHandlerMayDropTheHandlersItself) {
    auto options = FastOptions();
    options.Reconnection = false;
    Make(json::array({kLongOpen, "40", R"(42["e",1])", R"(42["e",2])"}), options);
    client_->On("e", [this](const json& args) {
        recorder_.Add("e " + args.dump());
        client_->DropHandlers();
    });
    client_->Connect();
    ASSERT_TRUE(recorder_.WaitFor("e [1]")) << Dump();
    client_->Close();
    ASSERT_TRUE(WaitUntilClosed()) << Dump();
    EXPECT_EQ(recorder_.Lines(), (std::vector<std::string>{"connect", "e [1]"}));
}

} // namespace
} // namespace Platform::Net
