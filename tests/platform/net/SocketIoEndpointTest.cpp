/*
 * Checks how a URL and the client options become the host, port and request target of a WebSocket
 * connection, and how that endpoint is named in logs. Scheme, host and port come from the URL,
 * while path, protocol version and extra query come from the options. A URL that can't be used
 * gives an empty optional.
 */
#include <gtest/gtest.h>

#include "platform/net/SocketIoEndpoint.h"

namespace Platform::Net {
namespace {

// The query is a list of pairs, not a map, so the order written in a test is the order expected in
// the target.
SocketIoOptions WithQuery(std::vector<std::pair<std::string, std::string>> query,
                          SocketIoProtocol protocol = SocketIoProtocol::EngineIo4, std::string path = "/socket.io") {
    SocketIoOptions options;
    options.Query = std::move(query);
    options.Protocol = protocol;
    options.Path = std::move(path);
    return options;
}

TEST(SocketIoEndpointTest, BuildsHostPortAndTarget) {
    struct Case {
        std::string url;
        SocketIoOptions options;
        std::optional<SocketIoEndpoint> expected;
    };
    // https and wss mean a secure connection with port 443 by default, http and ws a plain one
    // with port 80. The URL's own path and query are dropped, as /api/?x=1 shows, and the path
    // "live" gains its slashes. Ports 0 and 65536 sit just outside the valid range, while an empty
    // port falls back to the default.
    const Case cases[] = {
        {"https://hub.example.com", {}, SocketIoEndpoint{true, "hub.example.com", 443, "/socket.io/?EIO=4&transport=websocket"}},
        {"http://127.0.0.1:8080/api/?x=1", {}, SocketIoEndpoint{false, "127.0.0.1", 8080, "/socket.io/?EIO=4&transport=websocket"}},
        {"WSS://h:9", {}, SocketIoEndpoint{true, "h", 9, "/socket.io/?EIO=4&transport=websocket"}},
        {"ws://[::1]:3000", {}, SocketIoEndpoint{false, "::1", 3000, "/socket.io/?EIO=4&transport=websocket"}},
        {"ws://h", WithQuery({}, SocketIoProtocol::EngineIo3, "live"), SocketIoEndpoint{false, "h", 80, "/live/?EIO=3&transport=websocket"}},
        // Caller's order kept, names and values escaped.
        {"https://h", WithQuery({{"hashid", "ab+/c="}, {"newSess", "true"}, {"a b", "é&="}}),
         SocketIoEndpoint{true, "h", 443,
                          "/socket.io/?EIO=4&transport=websocket&hashid=ab%2B%2Fc%3D&newSess=true&a%20b=%C3%A9%26%3D"}},
        {"https://h", WithQuery({{"z", "1"}, {"a", "2"}}),
         SocketIoEndpoint{true, "h", 443, "/socket.io/?EIO=4&transport=websocket&z=1&a=2"}},
        {"ftp://h", {}, std::nullopt},
        {"h:80", {}, std::nullopt},
        {"http://", {}, std::nullopt},
        {"http://:80", {}, std::nullopt},
        {"http://h:0", {}, std::nullopt},
        {"http://h:65536", {}, std::nullopt},
        {"http://h:8a", {}, std::nullopt},
        {"http://h:", {}, SocketIoEndpoint{false, "h", 80, "/socket.io/?EIO=4&transport=websocket"}},
        {"http://user:pw@h", {}, std::nullopt},
        {"ws://[::1", {}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeSocketIoEndpoint(c.url, c.options), c.expected) << c.url;
}

TEST(SocketIoEndpointTest, LogNameLeavesTheQueryOut) {
    auto endpoint = MakeSocketIoEndpoint("https://h:444", WithQuery({{"hashid", "secret"}}));
    ASSERT_TRUE(endpoint);
    // The name uses the WebSocket scheme even for an https URL and ends before the query, whose
    // values may be confidential.
    EXPECT_EQ(endpoint->LogName(), "wss://h:444/socket.io/");
    auto v6 = MakeSocketIoEndpoint("ws://[::1]:80", {});
    ASSERT_TRUE(v6);
    // The endpoint holds the IPv6 host without brackets, so the name has to put them back to keep
    // the port apart. A default port is written too.
    EXPECT_EQ(v6->LogName(), "ws://[::1]:80/socket.io/");
}

} // namespace
} // namespace Platform::Net
