/*
 * Runs the helper's internet check as a routine against the simulator or a bare loopback port and
 * compares the callbacks it makes. Check drives frames until the routine ends and returns the
 * collected calls, so a test can see both the result and how often it was reported.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ConnectionPeerFixture.h"
#include "framework/core/OstrelManager.h"

namespace ConnectionTest {
namespace {

// A loopback port that accepts connections into its backlog and never answers, or (closed)
// refuses them.
class RawPort {
public:
    // Port 0 in the zeroed address makes the system pick a free port, which getsockname then reads
    // back. When listening, the kernel completes connections without an accept, so a client
    // connects and waits for a reply that does not come. When closed, the number is kept but
    // nothing listens on it.
    explicit RawPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        if (listening) {
            ::listen(fd_, 4);
        } else {
            ::close(fd_);
            // Keeps the destructor from closing the same descriptor number a second time.
            fd_ = -1;
        }
    }
    ~RawPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class InternetCheckPeerTest : public ConnectionPeerFixture {
protected:
    // Runs one check against the configured machine-icon server; returns the callbacks it made.
    std::vector<std::pair<bool, std::string>> Check(int frames = 4000) {
        std::vector<std::pair<bool, std::string>> calls;
        auto* caller = Platform::GameObject::Create("SignIn")->AddComponent<Platform::Component>();
        auto routine = caller->StartRoutine(
            helper->CheckInternetConnection([&](bool ok, const std::string& text) { calls.emplace_back(ok, text); }));
        // ASSERT_TRUE would not compile here, since it returns without a value and this function
        // returns a vector.
        EXPECT_TRUE(WaitUntil([&] { return !routine.IsRunning(); }, frames)) << "the check did not end";
        // Extra frames give a second, unwanted callback the chance to show up in the list.
        Frames(3);
        return calls;
    }
};

TEST_F(InternetCheckPeerTest, AnswersSuccessOnlyForAnAnswerBelow400) {
    struct Case {
        const char* name;
        int status;
        bool reached;
    } cases[] = {{"ok", 200, true}, {"redirect", 302, true}, {"missing", 404, false}, {"server error", 503, false}};
    ASSERT_TRUE(StartSimulator());
    for (const auto& c : cases) {
        // Clears the requests of the row before; otherwise the second row would count two instead
        // of one.
        admin->Reset();
        admin->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("<html/>", c.status));
        auto calls = Check();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0], std::make_pair(c.reached, std::string(c.reached ? "success" : "failure"))) << c.name;
        auto requests = admin->Requests();
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(requests[0].path, "/hc/index.html");
    }
}

TEST_F(InternetCheckPeerTest, ARefusedConnectionIsAFailure) {
    RawPort closed(false);
    // Has to be set before StartSimulator, which copies it into the configuration on the first
    // start.
    machineIconServer = closed.Url();
    ASSERT_TRUE(StartSimulator());
    auto calls = Check();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(false, std::string("failure")));
}

// The one slow test: a server that never answers is given up after the 5 s time-out.
TEST_F(InternetCheckPeerTest, ASilentServerTimesOut) {
    RawPort silent(true);
    machineIconServer = silent.Url();
    ASSERT_TRUE(StartSimulator());
    // A waiting frame sleeps for at least 2 ms, so 8000 frames allow 16 s or more, against 8 s for
    // the default 4000. Both exceed the time-out, this one with more room.
    auto calls = Check(8000);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(false, std::string("failure")));
}

} // namespace
} // namespace ConnectionTest
