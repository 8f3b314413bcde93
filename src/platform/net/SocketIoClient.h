#pragma once
// A socket.io client on the main namespace over the WebSocket transport (ws or wss), with
// Engine.IO 4 / socket.io 5 by default and Engine.IO 3 / socket.io 2 as a setting, heartbeats,
// automatic reconnection and named server-event handlers.
//
// Threads: each client owns one background thread that does all its network work. Every
// handler (server events and client events alike) runs on that thread, one at a time, never on
// the caller's. The public methods may be called from any thread, also from inside a handler;
// they hand their work to the client's thread and return at once.
//
// Client events: OnConnect when the first try after Connect joins the namespace, and when the
// namespace is joined for the first time, whatever try it took; OnReconnectAttempt(n) before the n-th reconnection try, OnReconnect(n) when that try joined
// (after OnConnect when it was the first join); OnReconnectFailed when the attempts ran out or
// the server refused the namespace before it was joined (once per client; a refusal is not
// retried); OnDisconnect(reason) when a joined connection ends; OnError(message) when a try fails
// or the server refuses the namespace. Disconnect reasons:
// "io server disconnect" and "io client disconnect" (no reconnection follows), "transport close",
// "transport error", "ping timeout", "parse error" (reconnection follows when enabled).
//
// Closing: after Close the client's thread gives the leave packet and the closing handshake a
// short bounded while (2 s from Close), drops the connection if the server has not answered by
// then, and ends by itself. Destruction runs no further handler; after Close it waits for what is
// left of that while, without Close it stops the thread at once. An owner that must not wait
// drops the handlers, keeps the closed client until IsClosed and destroys it then. Destroying the
// client from inside its own handler is allowed: the thread then finishes that handler and ends
// by itself instead of being joined.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/net/SocketIoOptions.h"

namespace Platform::Net {

class SocketIoClient {
public:
    // args: the event's arguments after its name, as a JSON array.
    using EventHandler = std::function<void(const nlohmann::json& args)>;

    // url: "http(s)://host[:port]" or "ws(s)://host[:port]"; its path is not used.
    SocketIoClient(std::string url, SocketIoOptions options);
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    // Starts connecting unless a connection or reconnection is under way, or Close was called.
    void Connect();
    // Leaves the namespace and closes; afterwards nothing reconnects and Connect does nothing.
    void Close();

    // Removes every handler and waits for one that is running: none runs once this returns, and
    // later handler registrations are ignored. From inside a handler it does not wait for that
    // handler, which finishes. A handler must therefore never wait for a thread that drops them.
    void DropHandlers();
    // True once the client's thread has ended after Close (the goodbye is over or its time ran
    // out): destroying the client then waits for nothing.
    bool IsClosed() const;

    bool IsConnected() const;
    // The Engine.IO session id of the current or last connection; "" before the first.
    std::string SessionId() const;

    // One handler per event name; a later On replaces it, an empty handler removes it.
    void On(const std::string& event, EventHandler handler);
    // Sent only while connected; dropped with a warning otherwise.
    void Emit(const std::string& event, nlohmann::json args = nlohmann::json::array());

    void OnConnect(std::function<void()> handler);
    void OnReconnectAttempt(std::function<void(int attempt)> handler);
    void OnReconnect(std::function<void(int attempt)> handler);
    void OnReconnectFailed(std::function<void()> handler);
    void OnDisconnect(std::function<void(const std::string& reason)> handler);
    void OnError(std::function<void(const std::string& message)> handler);

    // Runs the handler of a server event at once on the calling thread, as the client's thread
    // does when the event arrives; for tools that feed the handlers without a server (fuzzing).
    void DeliverEventForTesting(const std::string& event, const nlohmann::json& args);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace Platform::Net
