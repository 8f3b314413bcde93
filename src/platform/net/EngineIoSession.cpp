/*
 * Drives one Engine.IO session on top of a WebSocket. Text frames from the socket go to OnFrame,
 * which takes the open packet first, starts the heartbeat for the protocol version and from then
 * on handles pings, pongs and messages. A heartbeat timeout, a malformed open packet, a close
 * packet and the socket's own closing go through End, which reports once. Close, Abort and End
 * clear the live flag, after which late frames and timer handlers have no effect. No locks are
 * used, so calls belong on the io_context's thread.
 */
#include "platform/net/EngineIoSession.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/log/Log.h"

namespace Platform::Net {

struct EngineIoSession::Impl {
    Impl(boost::asio::io_context& io, SocketIoProtocol protocol, Callbacks callbacks, EngineIoPingBounds pingBounds)
        : protocol(protocol), pingBounds(pingBounds), callbacks(std::move(callbacks)), heartbeat(io), pongWait(io) {}

    SocketIoProtocol protocol;
    EngineIoPingBounds pingBounds;
    Callbacks callbacks;
    std::shared_ptr<WebSocket> socket;
    boost::asio::steady_timer heartbeat; // version 4: ping deadline; version 3: next ping
    boost::asio::steady_timer pongWait;  // version 3 only
    EngineIoOpen open;
    bool opened = false;
    bool awaitingPong = false;
    unsigned pingEpoch = 0; // tells a deadline that already fired from one re-armed since
    bool live = true;
};

namespace {

void SendPacket(WebSocket& socket, EngineIoPacketType type, const std::string& data = {}) {
    socket.Send(EncodeEngineIoPacket({type, data}));
}

} // namespace

std::shared_ptr<EngineIoSession> EngineIoSession::Create(boost::asio::io_context& io, WebSocket::Settings settings,
                                                         SocketIoProtocol protocol, Callbacks callbacks,
                                                         EngineIoPingBounds pingBounds) {
    // Plain new because the constructor is private and make_shared could not reach it. The session
    // exists before its socket since the socket's callbacks need a weak pointer to it.
    std::shared_ptr<EngineIoSession> session(
        new EngineIoSession(std::make_unique<Impl>(io, protocol, std::move(callbacks), pingBounds)));
    std::weak_ptr<EngineIoSession> weak = session;

    // The socket's callbacks hold the session weakly so that dropping the session ends both.
    WebSocket::Callbacks socketCallbacks;
    socketCallbacks.OnText = [weak](std::string&& text) {
        if (auto self = weak.lock()) self->OnFrame(std::move(text));
    };
    socketCallbacks.OnBinary = [](std::size_t bytes) {
        Log::Warning("socket.io: ignored a binary frame of " + std::to_string(bytes) + " bytes");
    };
    socketCallbacks.OnClosed = [weak](WebSocket::CloseKind kind, const std::string& detail) {
        if (auto self = weak.lock())
            self->End(kind == WebSocket::CloseKind::Closed ? "transport close" : "transport error", detail);
    };
    session->impl_->socket = WebSocket::Create(io, std::move(settings), std::move(socketCallbacks));
    return session;
}

EngineIoSession::EngineIoSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

EngineIoSession::~EngineIoSession() {
    // After Close the socket finishes its closing handshake on its own.
    if (impl_->live) impl_->socket->Abort();
}

void EngineIoSession::Open() { impl_->socket->Open(); }

void EngineIoSession::Send(const std::string& message) {
    if (!impl_->live || !impl_->opened) return;
    SendPacket(*impl_->socket, EngineIoPacketType::Message, message);
}

// Clearing live before closing the socket silences the session's own callbacks, including the
// OnClosed that the socket's closing would lead to. On a session that has already ended, closed
// runs at once, before this returns.
void EngineIoSession::Close(std::function<void()> closed) {
    if (!impl_->live) {
        if (closed) closed();
        return;
    }
    impl_->live = false;
    impl_->heartbeat.cancel();
    impl_->pongWait.cancel();
    impl_->socket->Close(std::move(closed));
}

// Does not check live, so it can still cut short a handshake that Close has begun.
void EngineIoSession::Abort() {
    impl_->live = false;
    impl_->heartbeat.cancel();
    impl_->pongWait.cancel();
    impl_->socket->Abort();
}

void EngineIoSession::End(const std::string& reason, const std::string& detail) {
    // The first reason wins: after a ping timeout, a later close from the socket is not reported
    // as well.
    if (!impl_->live) return;
    Abort();
    // The callback may drop the last reference to this session.
    auto keep = shared_from_this();
    if (impl_->callbacks.OnClosed) impl_->callbacks.OnClosed(reason, detail);
}

void EngineIoSession::OnFrame(std::string&& frame) {
    if (!impl_->live) return;
    auto packet = DecodeEngineIoPacket(frame);
    if (!packet) {
        Log::Warning("socket.io: ignored a malformed Engine.IO frame of " + std::to_string(frame.size()) + " bytes");
        return;
    }
    if (!impl_->opened) {
        if (packet->Type != EngineIoPacketType::Open) {
            Log::Warning("socket.io: ignored a packet that came before the open packet");
            return;
        }
        auto open = DecodeEngineIoOpen(packet->Data, impl_->pingBounds);
        if (!open) return End("parse error", "malformed open packet");
        impl_->open = *open;
        impl_->opened = true;
        // The heartbeat starts before OnOpen runs, so a Close or Abort from inside that callback
        // finds the timer and cancels it.
        if (impl_->protocol == SocketIoProtocol::EngineIo4)
            ArmPingDeadline();
        else
            SchedulePing();
        auto keep = shared_from_this();
        if (impl_->callbacks.OnOpen) impl_->callbacks.OnOpen(impl_->open);
        return;
    }
    switch (packet->Type) {
    case EngineIoPacketType::Message:
        if (impl_->callbacks.OnMessage) {
            auto keep = shared_from_this();
            impl_->callbacks.OnMessage(std::move(packet->Data));
        }
        break;
    case EngineIoPacketType::Ping:
        if (impl_->protocol == SocketIoProtocol::EngineIo4) {
            SendPacket(*impl_->socket, EngineIoPacketType::Pong, packet->Data);
            ArmPingDeadline();
        }
        break;
    case EngineIoPacketType::Pong:
        if (impl_->protocol == SocketIoProtocol::EngineIo3) {
            // A wait that has already expired can no longer be cancelled, so its queued handler
            // relies on the cleared flag to do nothing.
            impl_->awaitingPong = false;
            impl_->pongWait.cancel();
        }
        break;
    case EngineIoPacketType::Close:
        End("transport close", "the server closed the session");
        break;
    case EngineIoPacketType::Open:
    case EngineIoPacketType::Upgrade:
    case EngineIoPacketType::Noop:
        break;
    }
}

// With pingInterval 25000 and pingTimeout 20000 the session ends 45 seconds after the last ping.
// Setting a new expiry cancels the old wait, but a handler already queued still runs without an
// error; it holds epoch 1, say, while the session is at 2, and so returns.
void EngineIoSession::ArmPingDeadline() {
    impl_->heartbeat.expires_after(impl_->open.PingInterval + impl_->open.PingTimeout);
    impl_->heartbeat.async_wait([weak = weak_from_this(), epoch = ++impl_->pingEpoch](boost::system::error_code ec) {
        auto self = weak.lock();
        if (ec || !self || epoch != self->impl_->pingEpoch) return;
        self->End("ping timeout", "no ping from the server in time");
    });
}

// Re-arms itself after each ping, whether or not a pong has come. With an interval of 25 s and a
// timeout of 60 s, pings go out at 25, 50 and 75 s; if none is answered, the deadline set by the
// first ends the session at 85 s.
void EngineIoSession::SchedulePing() {
    impl_->heartbeat.expires_after(impl_->open.PingInterval);
    impl_->heartbeat.async_wait([weak = weak_from_this()](boost::system::error_code ec) {
        auto self = weak.lock();
        if (ec || !self || !self->impl_->live) return;
        SendPacket(*self->impl_->socket, EngineIoPacketType::Ping);
        // An earlier ping still unanswered keeps its own, earlier deadline.
        if (!self->impl_->awaitingPong) {
            self->impl_->awaitingPong = true;
            self->impl_->pongWait.expires_after(self->impl_->open.PingTimeout);
            self->impl_->pongWait.async_wait([weak](boost::system::error_code ec) {
                auto self = weak.lock();
                if (ec || !self || !self->impl_->awaitingPong) return;
                self->End("ping timeout", "no pong from the server in time");
            });
        }
        self->SchedulePing();
    });
}

} // namespace Platform::Net
