/*
 * Runs a Socket.IO connection on one thread of its own, which drives an io_context. Connect, Close
 * and Emit post work to that thread, where Impl takes an EngineIoSession through tries, the join,
 * loss and reconnection waits. Handlers are stored under a mutex, copied out and called by Fire or
 * FireEvent. Each new try or wait raises a generation number, so callbacks of earlier ones find
 * themselves outdated and do nothing. Close is final: it says goodbye within a deadline and lets
 * the thread run out of work.
 */
#include "platform/net/SocketIoClient.h"

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include "platform/log/Log.h"
#include "platform/net/EngineIoSession.h"
#include "platform/net/SocketIoBackoff.h"
#include "platform/net/SocketIoEndpoint.h"
#include "platform/net/SocketIoPacket.h"

namespace Platform::Net {

namespace asio = boost::asio;

namespace {

// How long after Close the leave packet and the closing handshake may take before the
// connection is dropped.
constexpr std::chrono::seconds kCloseGrace{2};

std::string ControlPacket(SocketIoPacketType type) {
    SocketIoPacket packet;
    packet.Type = type;
    return EncodeSocketIoPacket(packet);
}

} // namespace

struct SocketIoClient::Impl {
    struct Handlers {
        std::map<std::string, EventHandler, std::less<>> events;
        std::function<void()> connect;
        std::function<void(int)> reconnectAttempt;
        std::function<void(int)> reconnect;
        std::function<void()> reconnectFailed;
        std::function<void(const std::string&)> disconnect;
        std::function<void(const std::string&)> error;
    };

    Impl(std::string url, SocketIoOptions options)
        : options(std::move(options)), endpoint(MakeSocketIoEndpoint(url, this->options)),
          work(asio::make_work_guard(io)), connectTimer(io), reconnectTimer(io), closeTimer(io),
          random(std::random_device{}()) {}

    // Declared first so that it goes last: sockets and timers below refer to it.
    asio::io_context io;
    // Must stay declared before endpoint, whose initializer reads this->options; the constructor
    // parameter of the same name has been moved from by then.
    const SocketIoOptions options;
    const std::optional<SocketIoEndpoint> endpoint;
    asio::executor_work_guard<asio::io_context::executor_type> work; // guarded by mutex
    std::thread thread;
    std::promise<void> finished; // set when the thread has no work left
    std::atomic<bool> ended{false};

    // Held while a handler runs, so that DropHandlers can wait for it; recursive, so that a
    // handler may drop the handlers or deliver an event itself.
    std::recursive_mutex callMutex;
    // Lock order is callMutex first, then mutex. Nothing may wait for callMutex while holding
    // mutex, or it would deadlock with Fire.
    mutable std::mutex mutex; // guards work, handlers, sessionId, stopped and closeDeadline
    Handlers handlers;
    std::string sessionId;
    bool stopped = false; // set by DropHandlers: no handler runs afterwards
    std::optional<std::chrono::steady_clock::time_point> closeDeadline; // set by the first Close
    // Copy of joined that other threads can read; joined itself belongs to the client's thread.
    std::atomic<bool> connected{false};
    std::atomic<bool> closedByUser{false};

    // Owned by the client's thread.
    std::shared_ptr<EngineIoSession> session;
    asio::steady_timer connectTimer;
    asio::steady_timer reconnectTimer;
    asio::steady_timer closeTimer;
    std::mt19937 random;
    unsigned generation = 0; // of the current try; late callbacks of older tries are dropped
    bool active = false;     // a try, a joined connection or a reconnection wait is under way
    bool joined = false;
    bool everJoined = false; // the first join is the connection, whatever try it took
    // Reconnections begun since Start or the last join: 0 during the first try, 1 from the first
    // reconnection wait on.
    int attempts = 0;
    // Not cleared again, so the reconnectFailed handler runs at most once per client, even if
    // Connect is called again later.
    bool reconnectFailedReported = false;

    // Copies the handler under mutex and runs the copy without it, so a handler may call the
    // client's setters, even to replace itself. Exceptions end in the log and do not reach the
    // network code. callMutex stays held for the whole call, which is what DropHandlers waits on.
    template <class Member, class... Args>
    void Fire(Member Handlers::*member, const char* name, Args&&... args) {
        std::lock_guard call(callMutex);
        std::remove_reference_t<decltype(handlers.*member)> handler;
        {
            std::lock_guard lock(mutex);
            if (stopped) return;
            handler = handlers.*member;
        }
        if (!handler) return;
        try {
            handler(std::forward<Args>(args)...);
        } catch (const std::exception& error) {
            Log::Error(std::string("socket.io: the ") + name + " handler failed: " + error.what());
        } catch (...) {
            Log::Error(std::string("socket.io: the ") + name + " handler failed");
        }
    }

    // Works as Fire does, but looks the handler up by event name; an event nobody registered for
    // is dropped silently.
    void FireEvent(const std::string& name, const nlohmann::json& args) {
        std::lock_guard call(callMutex);
        EventHandler handler;
        {
            std::lock_guard lock(mutex);
            if (stopped) return;
            auto it = handlers.events.find(name);
            if (it == handlers.events.end()) return;
            handler = it->second;
        }
        try {
            handler(args);
        } catch (const std::exception& error) {
            Log::Error("socket.io: the handler of event \"" + name + "\" failed: " + error.what());
        } catch (...) {
            Log::Error("socket.io: the handler of event \"" + name + "\" failed");
        }
    }

    // Runs on the client's thread. A repeated Connect is ignored while active is set, which
    // includes a reconnection wait; after a server disconnect, a refusal or exhausted attempts
    // active is false, so Connect starts afresh.
    void Start() {
        if (closedByUser || active) return;
        if (!endpoint) {
            Log::Error("socket.io: the server address is not a usable ws, wss, http or https address");
            Fire(&Handlers::error, "error", std::string("invalid server address"));
            return;
        }
        active = true;
        attempts = 0;
        Try();
    }

    void Try() {
        // The callbacks below capture this number by value and compare it with generation when
        // they run; any later increment therefore silences this try.
        unsigned tryId = ++generation;
        joined = false;
        // The socket's own handshake limit is looser so that a slow try ends as "connect timeout".
        WebSocket::Settings settings{endpoint->Secure,      endpoint->Host,
                                     endpoint->Port,        endpoint->Target,
                                     options.CaFile,        options.MaxFrameBytes,
                                     options.ConnectTimeout + std::chrono::seconds(1)};
        EngineIoSession::Callbacks callbacks;
        callbacks.OnOpen = [this, tryId](const EngineIoOpen& open) {
            if (tryId == generation) OnOpen(open);
        };
        callbacks.OnMessage = [this, tryId](std::string&& message) {
            if (tryId == generation) OnMessage(message);
        };
        callbacks.OnClosed = [this, tryId](const std::string& reason, const std::string& detail) {
            if (tryId == generation) OnSessionEnded(reason, detail);
        };
        session = EngineIoSession::Create(io, std::move(settings), options.Protocol, std::move(callbacks),
                                        options.PingBounds);
        Log::Info("socket.io: connecting to " + endpoint->LogName());
        session->Open();

        // This limit covers everything up to the join, not just the socket's opening, so a server
        // that opens the session but never confirms the namespace also times out.
        connectTimer.expires_after(options.ConnectTimeout);
        connectTimer.async_wait([this, tryId](boost::system::error_code ec) {
            // Cancelling a timer cannot recall a completion that is already queued, and that one
            // arrives without an error; hence the checks of the try number and joined besides ec.
            if (ec || tryId != generation || joined || !session) return;
            session->Abort();
            session.reset();
            Failed("connect timeout");
        });
    }

    // Opening the transport is not yet the connection: joined is set only when the server's
    // Connect packet reaches OnMessage. The id is written under mutex because SessionId reads it
    // from other threads.
    void OnOpen(const EngineIoOpen& open) {
        {
            std::lock_guard lock(mutex);
            sessionId = open.Sid;
        }
        // Engine.IO 3 servers join the main namespace by themselves.
        if (options.Protocol == SocketIoProtocol::EngineIo4)
            session->Send(ControlPacket(SocketIoPacketType::Connect));
    }

    void OnMessage(const std::string& message) {
        auto packet = DecodeSocketIoPacket(message);
        if (!packet) {
            Log::Warning("socket.io: ignored a malformed packet of " + std::to_string(message.size()) + " bytes");
            return;
        }
        // Only the main namespace is served; packets for others are dropped.
        if (packet->Namespace != "/") return;
        switch (packet->Type) {
        case SocketIoPacketType::Connect:
            if (!joined) Joined();
            break;
        case SocketIoPacketType::Disconnect:
            if (joined) ServerLeft();
            break;
        case SocketIoPacketType::Event:
            if (joined) {
                // The first array element is the event name and the rest are its arguments:
                // ["chat","hi",3] calls the handler of "chat" with ["hi",3]. The name is copied
                // out before erase removes it.
                std::string name = (*packet->Data)[0].get<std::string>();
                packet->Data->erase(0);
                FireEvent(name, *packet->Data);
            }
            break;
        case SocketIoPacketType::ConnectError:
            Refused(packet->Data ? *packet->Data : nlohmann::json());
            break;
        case SocketIoPacketType::Ack:
            break; // nothing is emitted with an ack
        case SocketIoPacketType::BinaryEvent:
        case SocketIoPacketType::BinaryAck:
            Log::Warning("socket.io: ignored a binary packet");
            break;
        }
    }

    void Joined() {
        joined = true;
        connectTimer.cancel();
        connected = true;
        // Saved before the reset, as the choice of handlers depends on it. A first join after two
        // reconnections fires connect and then reconnect with 2; a later rejoin at the first
        // reconnection fires only reconnect with 1; a join after a fresh Connect has 0 and fires
        // only connect.
        int attempt = attempts;
        attempts = 0;
        bool first = !everJoined;
        everJoined = true;
        Log::Info("socket.io: connected to " + endpoint->LogName());
        if (first || attempt == 0) Fire(&Handlers::connect, "connect");
        if (attempt > 0) Fire(&Handlers::reconnect, "reconnect", attempt);
    }

    // The server asked us to leave, so there is no automatic reconnection: active is cleared and
    // only another Connect starts a new try. Raising generation keeps the session's own closing
    // callback from reporting the loss a second time.
    void ServerLeft() {
        session->Close();
        session.reset();
        ++generation;
        active = false;
        Lost("io server disconnect");
    }

    // Takes the message from a plain string or from the "message" field of an object, so
    // {"message":"bad token"} gives "bad token"; anything else gives "refused". No retry follows.
    void Refused(const nlohmann::json& data) {
        std::string message = data.is_string() ? data.get<std::string>()
                              : data.is_object() && data.contains("message") && data["message"].is_string()
                                  ? data["message"].get<std::string>()
                                  : "refused";
        session->Abort();
        session.reset();
        ++generation;
        connectTimer.cancel();
        active = false;
        // Remembered here because Lost clears joined, and the end of the method still needs to
        // know which case it was.
        bool wasJoined = joined;
        if (wasJoined) Lost("io server disconnect");
        Log::Warning("socket.io: the server refused the connection: " + message);
        Fire(&Handlers::error, "error", "connect error: " + message);
        // A refusal is final, like attempts that ran out: whoever waits for the outcome hears it.
        attempts = 0;
        if (!wasJoined) ReportReconnectFailed();
    }

    void ReportReconnectFailed() {
        if (reconnectFailedReported) return;
        reconnectFailedReported = true;
        Log::Warning("socket.io: reconnection failed");
        Fire(&Handlers::reconnectFailed, "reconnect failed");
    }

    // A joined connection reports its loss before the reconnection is planned, so the disconnect
    // handler runs ahead of any reconnect attempt. A try that never joined reports an error
    // instead of a disconnect.
    void OnSessionEnded(const std::string& reason, const std::string& detail) {
        session.reset();
        connectTimer.cancel();
        if (joined) {
            Lost(reason, detail);
            Reconnect();
        } else {
            Failed(reason + " (" + detail + ")");
        }
    }

    // A joined connection has ended; the detail (why the transport ended) goes to the log only.
    void Lost(const std::string& reason, const std::string& detail = {}) {
        joined = false;
        // Cleared before the handler runs, so IsConnected is already false inside it.
        connected = false;
        Log::Info("socket.io: disconnected (" + reason + (detail.empty() ? "" : ": " + detail) + ")");
        Fire(&Handlers::disconnect, "disconnect", reason);
    }

    // A try has failed before it joined.
    void Failed(const std::string& message) {
        Log::Warning("socket.io: connecting to " + endpoint->LogName() + " failed: " + message);
        Fire(&Handlers::error, "error", message);
        Reconnect();
    }

    // Plans the next try or gives up. It does nothing once Close was called, which a disconnect or
    // error handler may have done just before.
    void Reconnect() {
        if (closedByUser || !active) return;
        if (!options.Reconnection) {
            active = false;
            return;
        }
        // A negative limit means no limit. With a limit of 2, waits start at attempts 0 and 1, and
        // the third call gives up.
        if (options.ReconnectionAttempts >= 0 && attempts >= options.ReconnectionAttempts) {
            active = false;
            attempts = 0;
            ReportReconnectFailed();
            return;
        }
        // Uses the count before the increment, so the first reconnection waits the undoubled base
        // delay.
        auto delay = SocketIoReconnectDelay(attempts, options.ReconnectionDelay, options.ReconnectionDelayMax,
                                            options.RandomizationFactor,
                                            std::uniform_real_distribution<double>(0.0, 1.0)(random));
        ++attempts;
        unsigned waitId = ++generation;
        reconnectTimer.expires_after(delay);
        reconnectTimer.async_wait([this, waitId](boost::system::error_code ec) {
            if (ec || waitId != generation || closedByUser) return;
            Fire(&Handlers::reconnectAttempt, "reconnect attempt", attempts);
            // Checked again because the handler just called may have called Close, which sets
            // closedByUser at once while CloseNow is still queued.
            if (waitId != generation || closedByUser) return;
            Try();
        });
    }

    void CloseNow() {
        // From here the session's callbacks are ignored, which is why this method reports the
        // disconnect itself.
        ++generation;
        active = false;
        connectTimer.cancel();
        reconnectTimer.cancel();
        if (session) {
            if (joined) session->Send(ControlPacket(SocketIoPacketType::Disconnect));
            // A server that never answers the close must not keep the thread: at the deadline
            // the connection is dropped.
            auto closing = std::move(session);
            closeTimer.expires_at(CloseDeadline());
            // The wait holds the session alive during the goodbye. When the handshake completes,
            // Close's callback cancels the timer, which releases the session and leaves the
            // io_context with nothing to wait for.
            closeTimer.async_wait([closing](boost::system::error_code ec) {
                if (ec) return;
                Log::Info("socket.io: the server did not finish the closing handshake in time; dropped the connection");
                closing->Abort();
            });
            closing->Close([this] { closeTimer.cancel(); });
        }
        if (joined) Lost("io client disconnect");
        // Nothing new starts after Close: the thread ends once the goodbye is over.
        ReleaseWork();
    }

    // Falls back to the current time when Close was never called, so nobody waits for a goodbye.
    std::chrono::steady_clock::time_point CloseDeadline() const {
        std::lock_guard lock(mutex);
        return closeDeadline.value_or(std::chrono::steady_clock::now());
    }

    // Without the guard, io.run returns as soon as no operation is pending. The lock is needed
    // because both the client's thread and the destructor call this.
    void ReleaseWork() {
        std::lock_guard lock(mutex);
        work.reset();
    }

    void DropHandlers() {
        // Declared before the locks so that it is destroyed after them: whatever the handlers
        // captured is released with neither mutex held.
        Handlers dropped;
        {
            // First, so that no handler starts from now on, however busy the thread is.
            std::lock_guard lock(mutex);
            stopped = true;
            dropped = std::move(handlers);
            handlers = {};
        }
        // Then wait for the one that may be running.
        std::lock_guard call(callMutex);
    }

    // Events are not queued for a later connection; one emitted before the join or after a loss is
    // dropped with a warning. An encoding failure costs only that event.
    void EmitNow(const std::string& name, const nlohmann::json& args) {
        if (!joined || !session) {
            Log::Warning("socket.io: not connected; dropped the emitted event \"" + name + "\"");
            return;
        }
        try {
            session->Send(EncodeSocketIoPacket(MakeSocketIoEvent(name, args)));
        } catch (const std::exception& error) {
            Log::Error("socket.io: could not encode the event \"" + name + "\": " + error.what());
        }
    }

    void Run() {
        // An exception from a completion handler leaves io.run, and run may simply be called again
        // to go on. A normal return means the context was stopped or ran out of work.
        while (true) {
            try {
                io.run();
                return;
            } catch (const std::exception& error) {
                Log::Error(std::string("socket.io: unexpected failure on the network thread: ") + error.what());
            }
        }
    }
};

SocketIoClient::SocketIoClient(std::string url, SocketIoOptions options)
    : impl_(std::make_shared<Impl>(std::move(url), std::move(options))) {
    // The thread shares ownership of Impl, so the state outlives the client if it is destroyed
    // from one of its own handlers. The work guard keeps the thread waiting even before Connect.
    impl_->thread = std::thread([impl = impl_] {
        impl->Run();
        impl->ended = true;
        impl->finished.set_value();
    });
}

SocketIoClient::~SocketIoClient() {
    // First of all, so that no handler can run into the owner's half-destroyed state while the
    // rest of the shutdown goes on.
    impl_->DropHandlers();
    const bool closing = impl_->closedByUser.exchange(true);
    // The client is being destroyed inside a handler on its own thread; joining would wait for
    // itself for ever.
    if (impl_->thread.get_id() == std::this_thread::get_id()) {
        impl_->ReleaseWork();
        impl_->io.stop();
        impl_->thread.detach(); // the thread holds the state until its handler returns
        return;
    }
    // After Close the leave packet and the closing handshake may still be on their way; the
    // thread ends by itself once they are over, by the close deadline at the latest.
    if (closing) impl_->finished.get_future().wait_until(impl_->CloseDeadline());
    impl_->ReleaseWork();
    impl_->io.stop();
    impl_->thread.join();
}

void SocketIoClient::Connect() {
    // A raw pointer is enough: queued work lives in io, which is a member of Impl. A shared
    // pointer here would make Impl own itself through its own queue.
    asio::post(impl_->io, [impl = impl_.get()] { impl->Start(); });
}

// Returns at once; the goodbye happens on the client's thread. Repeated calls keep the first
// deadline and so cannot prolong it.
void SocketIoClient::Close() {
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->closeDeadline) impl_->closeDeadline = std::chrono::steady_clock::now() + kCloseGrace;
    }
    // Set after the deadline, so a destructor that sees the flag also finds the deadline, and set
    // before the post, so reconnections stop without waiting for CloseNow.
    impl_->closedByUser = true;
    asio::post(impl_->io, [impl = impl_.get()] { impl->CloseNow(); });
}

// Blocks until a handler running on another thread has returned; called from within a handler it
// does not wait. Handlers set afterwards are ignored.
void SocketIoClient::DropHandlers() { impl_->DropHandlers(); }

// True only when the network thread has finished its work, not as soon as Close is called.
bool SocketIoClient::IsClosed() const { return impl_->ended; }

bool SocketIoClient::IsConnected() const { return impl_->connected; }

// Keeps the id of the last opened session after that connection has ended.
std::string SocketIoClient::SessionId() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->sessionId;
}

// Each event has one handler: a new one replaces the old, and an empty one removes it.
void SocketIoClient::On(const std::string& event, EventHandler handler) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopped) return;
    if (handler)
        impl_->handlers.events[event] = std::move(handler);
    else
        impl_->handlers.events.erase(event);
}

void SocketIoClient::Emit(const std::string& event, nlohmann::json args) {
    asio::post(impl_->io, [impl = impl_.get(), event, args = std::move(args)] { impl->EmitNow(event, args); });
}

namespace {

// The flag comes in by reference so that it is read under the lock; passed by value, it would be
// read before the lock is taken.
template <class Handler, class Target>
void Set(std::mutex& mutex, const bool& stopped, Target& target, Handler handler) {
    std::lock_guard lock(mutex);
    if (!stopped) target = std::move(handler);
}

} // namespace

void SocketIoClient::OnConnect(std::function<void()> handler) {
    Set(impl_->mutex, impl_->stopped, impl_->handlers.connect, std::move(handler));
}
// The handler receives 1 for the first reconnection and runs after the wait, just before the try.
void SocketIoClient::OnReconnectAttempt(std::function<void(int)> handler) {
    Set(impl_->mutex, impl_->stopped, impl_->handlers.reconnectAttempt, std::move(handler));
}
void SocketIoClient::OnReconnect(std::function<void(int)> handler) {
    Set(impl_->mutex, impl_->stopped, impl_->handlers.reconnect, std::move(handler));
}
void SocketIoClient::OnReconnectFailed(std::function<void()> handler) {
    Set(impl_->mutex, impl_->stopped, impl_->handlers.reconnectFailed, std::move(handler));
}
// The reason is "io server disconnect", "io client disconnect" or the one the session gave when it
// ended.
void SocketIoClient::OnDisconnect(std::function<void(const std::string&)> handler) {
    Set(impl_->mutex, impl_->stopped, impl_->handlers.disconnect, std::move(handler));
}
void SocketIoClient::OnError(std::function<void(const std::string&)> handler) {
    Set(impl_->mutex, impl_->stopped, impl_->handlers.error, std::move(handler));
}

// Runs the handler on the caller's thread, without a connection; callMutex keeps it from
// overlapping a handler on the network thread.
void SocketIoClient::DeliverEventForTesting(const std::string& event, const nlohmann::json& args) {
    impl_->FireEvent(event, args);
}

} // namespace Platform::Net
