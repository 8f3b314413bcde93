#pragma once
// One Engine.IO connection over the WebSocket transport: waits for the server's open packet,
// keeps the heartbeat the protocol version asks for (version 4: answer the server's pings and
// give up when none comes within pingInterval + pingTimeout; version 3: ping every pingInterval
// and give up when no pong comes within pingTimeout) and passes message packets up.
// Not thread-safe: made, driven and calling back only on the thread that runs its io_context.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/EngineIoPacket.h"
#include "platform/net/SocketIoOptions.h"
#include "platform/net/WebSocket.h"

namespace Platform::Net {

class EngineIoSession : public std::enable_shared_from_this<EngineIoSession> {
public:
    struct Callbacks {
        std::function<void(const EngineIoOpen& open)> OnOpen;
        std::function<void(std::string&& message)> OnMessage;
        // Called once when the session ends, unless Close or Abort came first. reason is one of
        // "transport close", "transport error", "ping timeout", "parse error".
        std::function<void(const std::string& reason, const std::string& detail)> OnClosed;
    };

    static std::shared_ptr<EngineIoSession> Create(boost::asio::io_context& io, WebSocket::Settings settings,
                                                   SocketIoProtocol protocol, Callbacks callbacks,
                                                   EngineIoPingBounds pingBounds = {});
    ~EngineIoSession();

    void Open();
    // Sends a message packet; ignored before the open packet and after the end.
    void Send(const std::string& message);
    // Sends what is queued and closes politely; no callback of Callbacks runs afterwards. closed
    // (when given) runs once when the closing handshake is over, also when Abort cuts it short.
    void Close(std::function<void()> closed = {});
    // Drops the connection at once; no callback runs afterwards.
    void Abort();

private:
    struct Impl;
    explicit EngineIoSession(std::unique_ptr<Impl> impl);
    void OnFrame(std::string&& frame);
    void End(const std::string& reason, const std::string& detail);
    void ArmPingDeadline();
    void SchedulePing();

    std::unique_ptr<Impl> impl_;
};

} // namespace Platform::Net
