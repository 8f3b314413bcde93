// The live socket and the HTTP client send each small message at once (TCP_NODELAY), read back
// from this process's own sockets while they are connected to a real peer.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CompletionProbe.h"
#include "SocketIoTestSupport.h"
#include "platform/net/CurlHttpClient.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"

namespace NetTest {
namespace {

using namespace Platform::Net;

// For each TCP socket of this process connected to the loopback port: whether TCP_NODELAY is on.
std::vector<bool> NoDelayOfSocketsTo(int port) {
    std::vector<bool> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (...) {
            continue;
        }
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.ss_family != AF_INET) continue;
        const auto& address = reinterpret_cast<const sockaddr_in&>(peer);
        if (ntohs(address.sin_port) != port || ntohl(address.sin_addr.s_addr) != INADDR_LOOPBACK) continue;
        int on = 0;
        socklen_t length = sizeof on;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &length) != 0) continue;
        found.push_back(on != 0);
    }
    return found;
}

TEST(TcpNoDelayPeerTest, LiveSocketSendsWithoutDelay) {
    TestSupport::PeerProcess server("socketio-server.js", {"--port", "0"});
    ASSERT_TRUE(server.Start()) << server.Error();
    SocketIoTest::Recorder recorder;
    SocketIoClient client("http://127.0.0.1:" + std::to_string(server.Port()), SocketIoTest::FastOptions());
    recorder.Attach(client, {});
    client.Connect();
    ASSERT_TRUE(recorder.WaitFor("connect"));

    const auto sockets = NoDelayOfSocketsTo(server.Port());
    ASSERT_EQ(sockets.size(), 1u);
    EXPECT_TRUE(sockets[0]);
    client.Close();
}

TEST(TcpNoDelayPeerTest, HttpClientSendsWithoutDelay) {
    TestSupport::PeerProcess peer("simulator.js", {"--port", "0"});
    ASSERT_TRUE(peer.Start()) << peer.Error();
    TestSupport::SimulatorAdmin admin(peer.BaseUrl());
    admin.Route("GET", "/me", TestSupport::SimulatorAnswer::Json({{"ok", 1}}));
    CurlHttpClient client{CurlHttpClientSettings{}};
    CompletionProbe probe;
    client.Send({HttpVerb::Get, peer.BaseUrl() + "/me"}, probe.Callback());
    ASSERT_TRUE(probe.WaitFor(1));
    ASSERT_EQ(probe.Responses().at(0).statusCode, 200);

    // The finished request's connection stays open for the next one.
    const auto sockets = NoDelayOfSocketsTo(peer.Port());
    ASSERT_FALSE(sockets.empty());
    for (bool on : sockets) EXPECT_TRUE(on);
    client.Shutdown();
}

} // namespace
} // namespace NetTest
