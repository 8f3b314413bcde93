#pragma once
// Where a socket.io client connects: the server address ("http", "https", "ws" or "wss" scheme;
// its own path and query are not used) turned into host, port and the WebSocket request target
// "<path>/?EIO=<n>&transport=websocket&<query>". Pure functions; callable from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/SocketIoOptions.h"

namespace Platform::Net {

struct SocketIoEndpoint {
    bool Secure = false;
    std::string Host; // without IPv6 brackets
    std::uint16_t Port = 0;
    std::string Target;

    // Scheme, host, port and path only: the query carries the session and never reaches a log.
    std::string LogName() const;

    bool operator==(const SocketIoEndpoint&) const = default;
};

// Empty for an unknown scheme, a missing host or a bad port.
std::optional<SocketIoEndpoint> MakeSocketIoEndpoint(std::string_view url, const SocketIoOptions& options);

// Percent-escapes everything but letters, digits and "-_.~".
std::string EscapeQueryComponent(std::string_view text);

} // namespace Platform::Net
