// The libcurl client on its own, without a peer process.
#include "CompletionProbe.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "support/LoopbackPort.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace NetTest {
namespace {

using namespace Platform::Net;

// A loopback port that is bound but never listens, so a connection to it is refused.
class RefusingPort {
public:
    // Throws when no port could be bound, so a test stops with that message instead of sending to
    // port 0.
    RefusingPort() {
        if (port_.Port() == 0) throw std::runtime_error("could not bind a loopback port");
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_.Port()) + path;
    }

private:
    TestSupport::LoopbackPort port_{TestSupport::LoopbackPort::Mode::Refusing};
};

// Runs one request through to shutdown and returns its response. The count is checked again after
// Shutdown, so a second completion for the same request fails the test.
HttpResponse SendOne(CurlHttpClient& client, HttpRequest request) {
    CompletionProbe probe;
    client.Send(std::move(request), probe.Callback());
    // EXPECT instead of ASSERT, because a fatal assertion can only return from a void function.
    // That is also why the return below copes with an empty list.
    EXPECT_TRUE(probe.WaitFor(1));
    client.Shutdown();
    EXPECT_EQ(probe.Count(), 1u);
    auto responses = probe.Responses();
    return responses.empty() ? HttpResponse{} : responses.front();
}

TEST(CurlHttpClientTest, RefusedConnectionIsAConnectionError) {
    RefusingPort port;
    CurlHttpClient client;
    CompletionProbe probe;
    client.Send({HttpVerb::Get, port.Url("/hc/index.html")}, probe.Callback());
    ASSERT_TRUE(probe.WaitFor(1));
    client.Shutdown();
    ASSERT_EQ(probe.Count(), 1u);
    auto response = probe.Responses().front();
    EXPECT_EQ(response.kind, HttpResultKind::ConnectionError);
    EXPECT_EQ(response.statusCode, 0);
    EXPECT_FALSE(response.errorMessage.empty());
    // A completion that arrives from the network must run on another thread than the one that
    // called Send.
    EXPECT_NE(probe.Threads().front(), std::this_thread::get_id());
}

TEST(CurlHttpClientTest, RequestsThatCannotBeSentSafelyAreRefused) {
    struct Case {
        const char* name;
        HttpRequest request;
    };
    // The kind is what counts here: an attempt to reach port 1 that merely failed would be a
    // connection error, while a request turned down by its own content is a protocol error.
    const Case cases[] = {
        {"file address", {HttpVerb::Get, "file:///etc/hostname"}},
        {"other protocol", {HttpVerb::Get, "ftp://127.0.0.1/x"}},
        {"line break in a header value",
         {HttpVerb::Post, "http://127.0.0.1:1/x", {{"Content-Type", "a\r\nX-Injected: 1"}}}},
        {"line break in a header name", {HttpVerb::Get, "http://127.0.0.1:1/x", {{"A\nB", "c"}}}},
        {"line break in the address", {HttpVerb::Get, "http://127.0.0.1:1/x\r\nX: 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurlHttpClient client;
        auto response = SendOne(client, c.request);
        EXPECT_EQ(response.kind, HttpResultKind::ProtocolError);
        EXPECT_FALSE(response.errorMessage.empty());
    }
}

TEST(CurlHttpClientTest, SendAfterShutdownIsCancelledAtOnce) {
    CurlHttpClient client;
    client.Shutdown();
    // A repeated Shutdown must be harmless.
    client.Shutdown();
    CompletionProbe probe;
    client.Send({HttpVerb::Get, "http://127.0.0.1:1/"}, probe.Callback());
    // There is no wait before this check: the completion must have run inside Send, on the calling
    // thread.
    ASSERT_EQ(probe.Count(), 1u);
    EXPECT_EQ(probe.Responses().front().kind, HttpResultKind::Cancelled);
    EXPECT_EQ(probe.Threads().front(), std::this_thread::get_id());
}

TEST(CurlHttpClientTest, ThrowingCompletionIsLoggedAndTheClientGoesOn) {
    // Declared before the client, so it is destroyed after it and can still take what the client
    // logs while shutting down.
    Platform::Log::Capture log;
    RefusingPort port;
    CurlHttpClient client;
    client.Send({HttpVerb::Get, port.Url("/a")},
                [](HttpResponse) { throw std::runtime_error("completion blew up"); });
    // The second request shows that the exception from the first completion did not end the
    // client's work.
    CompletionProbe probe;
    client.Send({HttpVerb::Get, port.Url("/b")}, probe.Callback());
    ASSERT_TRUE(probe.WaitFor(1));
    client.Shutdown();
    EXPECT_TRUE(log.Contains("completion blew up"));
    EXPECT_EQ(probe.Count(), 1u);
}

} // namespace
} // namespace NetTest
