#pragma once
// One client WebSocket connection, plain (ws) or over TLS (wss) with the peer's certificate and
// host name verified. Not thread-safe: it is made, driven and calls back only on the one thread
// that runs its io_context (the socket.io client's thread).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace Platform::Net {

class WebSocket {
public:
    struct Settings {
        bool Secure = false;
        std::string Host;
        std::uint16_t Port = 0;
        std::string Target;
        std::string CaFile; // empty: the system's trusted certificates
        std::size_t MaxFrameBytes = 1024 * 1024;
        // Bounds connecting (TCP and TLS together), the WebSocket handshake and the closing handshake.
        std::chrono::milliseconds HandshakeTimeout{20000};
    };

    enum class CloseKind {
        Closed, // the peer closed or the connection ended
        Error,  // the connection failed or broke (refused, TLS, oversized frame, ...)
    };

    struct Callbacks {
        std::function<void()> OnOpen;
        std::function<void(std::string&& text)> OnText;
        std::function<void(std::size_t bytes)> OnBinary;
        // Called once when the connection ends, unless Close or Abort came first.
        std::function<void(CloseKind kind, const std::string& detail)> OnClosed;
    };

    static std::shared_ptr<WebSocket> Create(boost::asio::io_context& io, Settings settings, Callbacks callbacks);

    virtual ~WebSocket() = default;

    virtual void Open() = 0;
    // Queued; frames go out in order. Ignored once the connection has ended.
    virtual void Send(std::string text) = 0;
    // Sends what is queued, then closes politely. No callback of Callbacks runs afterwards;
    // closed (when given) runs once on the socket's thread when the closing handshake is over:
    // answered, failed, timed out or cut short by Abort. It may run before Close returns.
    virtual void Close(std::function<void()> closed = {}) = 0;
    // Drops the connection at once. No callback runs afterwards.
    virtual void Abort() = 0;
};

} // namespace Platform::Net
