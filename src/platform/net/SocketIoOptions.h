#pragma once
// Settings of one socket.io client; defaults are those of the usual socket.io clients.
#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/EngineIoPacket.h"

namespace Platform::Net {

enum class SocketIoProtocol {
    EngineIo4, // socket.io 3 and later ("EIO=4"): the server pings, the client answers
    EngineIo3, // socket.io 2 ("EIO=3"): the client pings, the server answers
};

struct SocketIoOptions {
    std::string Path = "/socket.io";
    // Sent in this order after "EIO" and "transport", names and values escaped.
    std::vector<std::pair<std::string, std::string>> Query;
    SocketIoProtocol Protocol = SocketIoProtocol::EngineIo4;

    bool Reconnection = true;
    int ReconnectionAttempts = -1; // negative: no limit
    std::chrono::milliseconds ReconnectionDelay{1000};
    std::chrono::milliseconds ReconnectionDelayMax{5000};
    double RandomizationFactor = 0.5;

    // Bounds one attempt: TCP, TLS, WebSocket and Engine.IO handshakes and joining the namespace.
    std::chrono::milliseconds ConnectTimeout{20000};

    // Trusted certificates in PEM instead of the system's; meant for tests with their own CA.
    std::string CaFile;

    // The server's heartbeat times are held within these; tests with fast heartbeats lower them.
    EngineIoPingBounds PingBounds;

    // A larger incoming frame closes the connection.
    std::size_t MaxFrameBytes = 1024 * 1024;
};

} // namespace Platform::Net
