/*
 * Moves each socket through the stages of its life on the main thread. Connect builds a client,
 * attaches the handlers and keeps it in socket_; Disconnect moves it to retired_, where it waits
 * for its own disconnect to be handled; ReleaseRetired then passes the bare client to closing_,
 * and SweepClosed destroys it once it is closed. A socket that is not connected skips these stages
 * and is destroyed by DropSocket. Queued actions reach the manager only through shared_, whose
 * owner pointer is cleared before the sockets go.
 */
#include "server/socket/SocketIoManager.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <utility>

#include "framework/events/BrindelEventType.h"
#include "framework/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/net/NetServices.h"
#include "server/socket/SocketIoManagerShared.h"

namespace Morrowgate::KestroCasino {

namespace {

const std::string_view kHeartbeatFailed = ToString(BrindelEventType::HEARTBEAT_FAILED);

} // namespace

SocketIoManager::SocketIoManager() : shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
    Ostrel::Events::EventDispatcher::AddListener(kHeartbeatFailed,
                                                 Ostrel::Events::Callback(this, &SocketIoManager::OnHeartbeatFailed));
}

SocketIoManager::~SocketIoManager() {
    Ostrel::Events::EventDispatcher::RemoveListener(kHeartbeatFailed,
                                                    Ostrel::Events::Callback(this, &SocketIoManager::OnHeartbeatFailed));
    // Cleared before the sockets are torn down: actions still queued keep Shared alive through
    // their own pointer, find no owner and do nothing.
    shared_->owner = nullptr;
    DropSocket();
    for (auto& socket : retired_) {
        socket->flags->hooked = false;
        socket->client->DropHandlers();
    }
    // Each closed client waits for what is left of its own close deadline, so that the leave
    // packets still reach the server on quit; the waits overlap rather than add up.
    retired_.clear();
    closing_.clear();
}

void SocketIoManager::Connect(const std::string& serverUrl, const std::string& hashId, bool isNewSession) {
    cachedServerUrl = serverUrl;
    cachedHashId = hashId;
    cachedIsNewSession = isNewSession;
    SweepClosed();
    if (socket_) Disconnect(true);
    // A socket that was not connected is stopped too, so that it can never reconnect later.
    DropSocket();

    // Only trailing padding goes: "ab12==" becomes "ab12", while "a=b=" becomes "a=b". The empty
    // test comes first because back() on an empty string is undefined.
    std::string hash = hashId;
    while (!hash.empty() && hash.back() == '=') hash.pop_back();

    Platform::Net::SocketIoOptions options;
    options.Path = "/socket.io";
    options.Query = {{"hashid", hash}, {"newSess", isNewSession ? "true" : "false"}};
    options.Protocol = settings_.Protocol;
    options.Reconnection = true;
    options.ReconnectionAttempts = 3;
    options.ReconnectionDelay = settings_.ReconnectionDelay;
    options.ReconnectionDelayMax = settings_.ReconnectionDelayMax;
    options.ConnectTimeout = std::chrono::milliseconds(5000);
    options.CaFile = settings_.CaFile.empty() ? Platform::Net::TrustedCaFile() : settings_.CaFile;

    auto socket = std::make_unique<Socket>();
    // The increment comes first, so ids start at 1 and 0 stays free to mean "no current socket" in
    // SetCurrent.
    socket->flags = std::make_shared<SocketFlags>(++nextSocketId_);
    try {
        socket->client = std::make_unique<Platform::Net::SocketIoClient>(serverUrl, std::move(options));
        // Handlers and current id must be in place before Connect, since events arrive on the
        // client's thread and may come before that call returns.
        Handlers::Attach(*socket->client, shared_, socket->flags);
        shared_->SetCurrent(socket->flags->Id);
        socket->client->Connect();
        // Reached only if nothing threw; otherwise the local socket is destroyed and socket_ stays
        // empty.
        socket_ = std::move(socket);
    } catch (const std::exception& error) {
        // The supervisor learns of the outcome from the connection events, or their absence.
        Platform::Log::Error(std::string("SocketIoManager: could not start the connection: ") + error.what());
    }
}

void SocketIoManager::Disconnect(bool suppressEvent) {
    if (!IsConnected()) return;
    // Both flags are set before Close because the client's thread may handle the disconnect at
    // once. Assigning false also clears a request that no disconnect has used up.
    shared_->suppressNextDisconnectEvent = suppressEvent;
    // Kept until its disconnect has been handled; meanwhile nothing else of it counts.
    socket_->flags->closing = true;
    socket_->client->Close();
    // ReleaseRetired looks for the socket here. It cannot run too early, as it is queued for the
    // main thread, which is still busy with this method.
    retired_.push_back(std::move(socket_));
    // Id 0 matches no socket, so the retired one may still move the state until a newer socket has
    // done so.
    shared_->SetCurrent(0);
}

bool SocketIoManager::IsConnected() const { return socket_ && socket_->client->IsConnected(); }

SocketIoManager::SocketConnectionState SocketIoManager::SocketState() const { return shared_->state.load(); }

std::string SocketIoManager::GetSessionID() const { return socket_ ? socket_->client->SessionId() : ""; }

void SocketIoManager::Reconnect() {
    if (socket_) socket_->client->Connect();
}

void SocketIoManager::SetClientSettings(ClientSettings settings) { settings_ = std::move(settings); }

void SocketIoManager::DeliverEventForTesting(const std::string& event, const nlohmann::json& args) {
    if (socket_) socket_->client->DeliverEventForTesting(event, args);
}

// While RECONNECTING the attempt under way is left alone. In the other states the current socket
// is asked to connect.
void SocketIoManager::OnHeartbeatFailed(const Ostrel::Events::IEvent&) {
    if (SocketState() != SocketConnectionState::RECONNECTING) Reconnect();
}

void SocketIoManager::DropSocket() {
    if (!socket_) return;
    // Unhooked before the client is destroyed, so that events arriving during the teardown and
    // actions already queued have no effect.
    socket_->flags->hooked = false;
    socket_.reset();
    shared_->SetCurrent(0);
}

void SocketIoManager::ReleaseRetired(std::uint64_t socketId) {
    auto it = std::find_if(retired_.begin(), retired_.end(),
                           [socketId](const std::unique_ptr<Socket>& socket) { return socket->flags->Id == socketId; });
    if (it != retired_.end()) {
        // Moved out first, since erase would destroy the socket together with its client.
        auto socket = std::move(*it);
        retired_.erase(it);
        socket->flags->hooked = false;
        socket->client->DropHandlers();
        // Its goodbye may still be waiting for the server: destroying it now would stall a frame.
        closing_.push_back(std::move(socket->client));
    }
    SweepClosed();
}

// Runs only from Connect and ReleaseRetired, so a client that finishes closing later stays in
// closing_ until the next of these calls or the destructor.
void SocketIoManager::SweepClosed() {
    std::erase_if(closing_, [](const auto& client) { return client->IsClosed(); });
}

const char* ToString(SocketIoManager::SocketConnectionState state) {
    switch (state) {
    case SocketIoManager::SocketConnectionState::UNCONNECTED: return "UNCONNECTED";
    case SocketIoManager::SocketConnectionState::DISCONNECTED: return "DISCONNECTED";
    case SocketIoManager::SocketConnectionState::CONNECTED: return "CONNECTED";
    case SocketIoManager::SocketConnectionState::RECONNECTING: return "RECONNECTING";
    }
    return "?";
}

} // namespace Morrowgate::KestroCasino
