#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "SocketIoManagerFixture.h"

namespace SocketTest {
namespace {

using json = nlohmann::json;

const std::string kLeave = "client namespace disconnect";

int ThreadCount() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                          std::filesystem::directory_iterator()));
}

// A replaced socket whose server never answers its closing handshake: the socket's own thread
// gives up on the answer after a bounded while, and neither the frames nor quitting may depend
// on the server answering.
class SocketIoManagerClosingPeerTest : public SocketIoManagerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartSimulator());
        MakeManager();
        ASSERT_TRUE(ConnectAndWait()) << Dump();
    }

    // Replaces the socket, whose close the server leaves unanswered, and runs frames until the
    // manager has handled its disconnect and released it.
    bool ReplaceWithAStalledClose() {
        admin->StallClose();
        const int before = disconnected;
        if (!ConnectAndWait()) return false;
        if (!WaitUntil([&] { return disconnected > before; })) return false;
        // The release is queued right behind the disconnect notice.
        Frames(2);
        return true;
    }

    long Leaves(std::size_t from) const {
        auto reasons = admin->Disconnects();
        return std::count(reasons.begin() + static_cast<long>(std::min(from, reasons.size())), reasons.end(), kLeave);
    }
};

TEST_F(SocketIoManagerClosingPeerTest, AReleasedSocketStillClosingDoesNotHoldUpFrames) {
    ASSERT_TRUE(ReplaceWithAStalledClose()) << Dump();
    // Released and still waiting for the server's answer: no frame waited for it.
    EXPECT_EQ(admin->Transports(), 2);
    int framesWhileClosing = 0;
    ASSERT_TRUE(WaitUntil([&] {
        ++framesWhileClosing;
        return admin->Transports() == 1;
    })) << Dump();
    EXPECT_GT(framesWhileClosing, 10);
    EXPECT_EQ(admin->Disconnects(), std::vector<std::string>{kLeave});

    EXPECT_EQ(manager->SocketState(), State::CONNECTED);
    EXPECT_EQ(admin->Push("balance", json{{"coins", 5}}), 1);
    ASSERT_TRUE(Barrier()) << Dump();
    ASSERT_EQ(balances.size(), 1u);
    EXPECT_EQ(balances[0].Coins, 5);
    EXPECT_EQ(Count("CONNECTION_LOST"), 0) << Dump();
    EXPECT_TRUE(onMainThread);
}

// Quitting while a replaced socket is still closing, before its disconnect was handled or after
// the manager released it: its leave has reached the server, destroying the manager ends what
// is left of its close and every socket thread, and nothing of either socket arrives afterwards.
TEST_F(SocketIoManagerClosingPeerTest, QuitWhileAReplacedSocketIsStillClosing) {
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "released" : "not yet released");
        manager.reset();
        const int threadsWithoutManager = ThreadCount();
        MakeManager();
        ASSERT_TRUE(ConnectAndWait()) << Dump();
        const std::size_t before = admin->Disconnects().size();
        if (released) {
            ASSERT_TRUE(ReplaceWithAStalledClose()) << Dump();
        } else {
            admin->StallClose();
            Connect();
        }
        // The quit: a clean disconnect of the current socket, then the manager goes.
        manager->Disconnect(true);
        manager.reset();
        EXPECT_EQ(ThreadCount(), threadsWithoutManager);
        const std::size_t eventsAtQuit = events.size();
        const int disconnectedAtQuit = disconnected;

        ASSERT_TRUE(WaitUntil([&] { return admin->Transports() == 0; })) << Dump();
        EXPECT_EQ(Leaves(before), released ? 2 : 1);
        Frames(5);
        EXPECT_EQ(events.size(), eventsAtQuit) << Dump();
        EXPECT_EQ(disconnected, disconnectedAtQuit);
    }
}

} // namespace
} // namespace SocketTest
