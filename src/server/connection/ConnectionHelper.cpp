/*
 * Turns socket notifications, bus events and app lifecycle hooks into decisions about one socket
 * and the session it carries. The session end time and id pass through local settings: disconnect,
 * pause and quit write them, and the next connect reads them to choose between resuming and
 * starting afresh. Connecting goes through ConnectWithSession, whether asked for by ConnectSocket
 * or by a return to the foreground. Two endless routines, Heartbeat and MonitorConnectionChanged,
 * probe the network while the socket is connected and report trouble only as a
 * HeartbeatFailedEvent. OnCreated must run first, since it makes the socket that the other methods
 * check for null.
 */
#include "server/connection/ConnectionHelper.h"

#include <chrono>

#include "framework/core/ClockTime.h"
#include "framework/core/OstrelManager.h"
#include "framework/core/WebRequestAwaiter.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/InvariantFormat.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/WebRequestOperation.h"
#include "platform/storage/LocalSettings.h"
#include "events/server/SocketConnectedEvent.h"
#include "events/server/ReloadLobbyAfterDisconnectEvent.h"
#include "events/server/HeartbeatFailedEvent.h"
#include "server/connection/SupervisorLinks.h"
#include "server/socket/SocketIoManager.h"

using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::ConnectionDialogsLink;
using Morrowgate::KestroCasino::LobbyLink;
using Morrowgate::KestroCasino::SessionLink;
using Morrowgate::KestroCasino::SocialNetworkLink;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using State = Morrowgate::KestroCasino::SocketIoManager::SocketConnectionState;

namespace {

// Adding and removing a listener both build the bus key here, so the two texts match.
std::string_view Key(BrindelEventType type) { return ToString(type); }

// Null until the application root exists, so callers check the result.
const Ostrel::Core::Config* Configuration() {
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root ? &root->Config() : nullptr;
}

} // namespace

// Both are defined here because the header only forward-declares SocketIoManager, and unique_ptr
// needs the complete type to delete it.
ConnectionHelper::ConnectionHelper() = default;
ConnectionHelper::~ConnectionHelper() = default;

void ConnectionHelper::OnCreated() {
    // Must come before SubscribeSocket, which dereferences the pointer unchecked.
    socketIo_ = std::make_unique<SocketIoManager>();
    SubscribeSocket();
    EventDispatcher::AddListener(Key(BrindelEventType::RECONNECTED), Callback(this, &ConnectionHelper::OnInternetReconnected));
    EventDispatcher::AddListener(Key(BrindelEventType::CONNECTION_LOST), Callback(this, &ConnectionHelper::OnInternetConnectionLost));
    EventDispatcher::AddListener(Key(BrindelEventType::DIFFERENT_DEVICE_CONNECTION),
                                 Callback(this, &ConnectionHelper::OnDifferentDeviceConnected));
}

void ConnectionHelper::SubscribeSocket() {
    socketIo_->OnConnected.Add({this, &ConnectionHelper::SocketIo_OnConnected});
    socketIo_->OnGlobalEventReceived.Add({this, &ConnectionHelper::SocketIo_OnGlobalMessage});
    socketIo_->OnDisconnected.Add({this, &ConnectionHelper::SocketIo_OnDisconnected});
    socketIo_->OnReconnected.Add({this, &ConnectionHelper::Socket_Io_OnReconnected});
}

// Mirrors SubscribeSocket pair by pair; a handler added there needs its removal here. The null
// check makes the call from OnDestroyed harmless once OnQuitting has released the socket.
void ConnectionHelper::UnsubscribeSocket() {
    if (!socketIo_) return;
    socketIo_->OnConnected.Remove({this, &ConnectionHelper::SocketIo_OnConnected});
    socketIo_->OnGlobalEventReceived.Remove({this, &ConnectionHelper::SocketIo_OnGlobalMessage});
    socketIo_->OnDisconnected.Remove({this, &ConnectionHelper::SocketIo_OnDisconnected});
    socketIo_->OnReconnected.Remove({this, &ConnectionHelper::Socket_Io_OnReconnected});
}

bool ConnectionHelper::DetermineNewSessionStatus() const {
    auto* settings = Platform::LocalSettings::Current();
    if (!settings || !settings->HasKey(SOCKET_CONNECTION_KEY)) return true;
    const std::string stored = settings->GetString(SOCKET_CONNECTION_KEY);
    const auto ended = Ostrel::Text::InvariantFormat::ParseRoundTrip(stored);
    const auto away = ended ? Ostrel::Core::ClockTime::Difference(Owner().UtcNow(), *ended) : std::nullopt;
    // Empty when the text does not parse and also when no difference could be computed.
    if (!away) {
        Platform::Log::Warning("ConnectionHelper: the stored session end time does not read as a date; starting a new session");
        return true;
    }
    // The comparison is strict: with a threshold of 60, an absence of exactly 60 seconds resumes
    // the session and 61 starts a new one.
    return *away > std::chrono::seconds(sessionTimeoutThreshold);
}

void ConnectionHelper::SaveLastSessionInformation() {
    // With no id yet there is no session to record, and writing would replace a stored one that
    // can still be resumed.
    if (Session_Id.empty()) return;
    auto* settings = Platform::LocalSettings::Current();
    if (!settings) return;
    settings->SetString(SOCKET_CONNECTION_KEY, Ostrel::Text::InvariantFormat::RoundTrip(Owner().UtcNow()));
    settings->SetString(SAVED_SESSION_ID, Session_Id);
    settings->Save();
}

void ConnectionHelper::SocketIo_OnConnected(SocketIoManager* sender, const EventArgs&) {
    SocketIoManager* socket = sender ? sender : socketIo_.get();
    if (!socket) return;
    // Decided before any save below, because saving moves the stored end time to now and the
    // absence would shrink to nothing.
    const bool isNewSession = DetermineNewSessionStatus();
    auto* settings = Platform::LocalSettings::Current();
    const std::string stored = settings ? settings->GetString(SAVED_SESSION_ID) : std::string();
    // With a threshold of 60 and "A" stored, a socket that reports "B" after 20 seconds away keeps
    // "A"; after 90 seconds "B" is taken.
    if (isNewSession || stored.empty())
        Session_Id = socket->GetSessionID();
    else
        Session_Id = stored;
    // Only a first id is written at once; otherwise the stored pair stays until the next
    // disconnect, pause or quit.
    if (stored.empty()) SaveLastSessionInformation();
    // Raised last, so listeners find Session_Id already set.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SocketConnectedEvent());
}

void ConnectionHelper::SocketIo_OnGlobalMessage(SocketIoManager*, const std::string&) {}

void ConnectionHelper::SocketIo_OnDisconnected(SocketIoManager*, const EventArgs&) {
    // Comes first so that the stored end time is the moment of the disconnect.
    SaveLastSessionInformation();
    if (auto* lobby = LobbyLink::Current(); lobby && lobby->IsReturnToLobbyPossible()) lobby->ReturnToLobby(true);
    // A clean disconnect leaves the socket unconnected; connected means a new socket already
    // replaced the old one, so the session is picked up again.
    if (!socketIo_ || !socketIo_->IsConnected()) return;
    // Also true for the whole time in the background, not just for the seconds after the return.
    if (wasPausedRecently) {
        EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ReloadLobbyAfterDisconnectEvent());
    } else if (auto* dialogs = ConnectionDialogsLink::Current()) {
        dialogs->OpenLostConnectionDialog();
    }
}

void ConnectionHelper::Socket_Io_OnReconnected(SocketIoManager*, const EventArgs&) {
    if (auto* dialogs = ConnectionDialogsLink::Current()) dialogs->CloseLostConnectionDialogs();
}

// This flag follows the bus events, while IsInternetConnected() asks the socket, so the two can
// disagree.
void ConnectionHelper::OnInternetReconnected(const Ostrel::Events::IEvent&) { InternetConnected = true; }

void ConnectionHelper::OnInternetConnectionLost(const Ostrel::Events::IEvent&) { InternetConnected = false; }

void ConnectionHelper::OnDifferentDeviceConnected(const Ostrel::Events::IEvent&) {
    if (socketIo_) socketIo_->Disconnect(false);
    if (auto* social = SocialNetworkLink::Current()) social->LogOutWithoutCallbacks();
    if (auto* dialogs = ConnectionDialogsLink::Current())
        dialogs->OpenSessionEndedDialog();
    else
        Platform::Log::Error("ConnectionHelper: the session ended on another device, but no dialog can say so");
}

void ConnectionHelper::OnPauseChanged(bool paused) {
    isPaused = paused;
    // Set on both pause and resume; only the timer started on resume clears it.
    wasPausedRecently = true;
    if (paused) {
        SaveLastSessionInformation();
        return;
    }
    // Started before the early returns below, so the flag is cleared even when no reconnect is
    // needed.
    StartRoutine(ResetWasPausedRecently());
    // Anything but DISCONNECTED, such as an attempt in progress, is left alone.
    if (!socketIo_ || socketIo_->SocketState() != State::DISCONNECTED) return;
    // While the lost-connection dialog is open, returning to the foreground does not connect.
    if (auto* dialogs = ConnectionDialogsLink::Current(); dialogs && dialogs->IsLostConnectionDialogOpen()) return;
    ConnectWithSession();
}

Platform::Routine ConnectionHelper::ResetWasPausedRecently() {
    co_await Platform::Wait::RealSeconds(secsBeforeResettingWasPausedRecently);
    wasPausedRecently = false;
}

void ConnectionHelper::ConnectWithSession() {
    if (!socketIo_) return;
    const auto* config = Configuration();
    const auto* session = SessionLink::Current();
    if (!config || !session) {
        Platform::Log::Warning("ConnectionHelper: no configuration or session to connect the socket with");
        return;
    }
    // The new-session flag is worked out from the stored end time at this moment;
    // SocketIo_OnConnected works it out again to pick the id.
    socketIo_->Connect(config->GameHubServer, session->AuthHash(), DetermineNewSessionStatus());
}

void ConnectionHelper::ConnectSocket() {
    if (socketIo_ && socketIo_->IsConnected()) socketIo_->Disconnect(true);
    ConnectWithSession();
}

bool ConnectionHelper::IsInternetConnected() const { return socketIo_ && socketIo_->IsConnected(); }

void ConnectionHelper::DisconnectWithoutTriggeringEvent() {
    if (socketIo_) socketIo_->Disconnect(true);
}

void ConnectionHelper::ResetDifferentDeviceConnection() { differentDeviceConnection_ = false; }

void ConnectionHelper::SetWasConnected(bool wasConnected) { wasConnected_ = wasConnected; }

Platform::Routine ConnectionHelper::CheckInternetConnection(InternetCheckCallback callback) {
    // Everything the check needs is taken now: the routine may outlive this component.
    const auto* config = Configuration();
    const std::string url = (config ? config->MachineIconServer : std::string()) + "hc/index.html";
    // The cast drops fractions: 5.9 becomes 5 seconds.
    const auto timeout = std::chrono::seconds(static_cast<int>(internetConnectionTimeout));
    auto request = Platform::Net::WebRequestOperation::Send(
        Owner(), Platform::Net::HttpRequest(Platform::Net::HttpVerb::Get, url, {}, {}, timeout));
    co_await Ostrel::Core::ExtensionMethods::GetAwaiter(request);
    const auto& response = request->Response();
    // Redirects count as reached: 200 and 302 pass, 404 fails, and so does a status of 0.
    const bool reached = response.kind == Platform::Net::HttpResultKind::Success && response.statusCode > 0 &&
                         response.statusCode < 400;
    // Ends the life of response, which refers into the request; the callback needs only the copied
    // result.
    request.reset();
    if (callback) callback(reached, reached ? "success" : "failure");
}

Platform::Routine ConnectionHelper::Heartbeat() {
    for (;;) {
        // Waiting at the top keeps the continue below from spinning. With the defaults, a check
        // that times out puts failures about 10 seconds apart.
        co_await Platform::Wait::RealSeconds(heartbeatCycleTimeout);
        if (isPaused || !IsInternetConnected()) continue;
        // The lambda writes these by reference, which works because they live in this routine's
        // frame while it awaits the check. If the check ends without answering, done stays false
        // and no failure is raised.
        bool done = false, reached = true;
        co_await CheckInternetConnection([&](bool ok, const std::string&) {
            reached = ok;
            done = true;
        });
        if (done && !reached) EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::HeartbeatFailedEvent());
    }
}

Platform::Routine ConnectionHelper::MonitorConnectionChanged() {
    networkReachability = Platform::CurrentNetworkReachability();
    for (;;) {
        co_await Platform::Wait::RealSeconds(2.0);
        const auto now = Platform::CurrentNetworkReachability();
        // Compares with the last accepted network, not the last sample: losing network A and
        // regaining it raises nothing, while A, none, B raises one event. A change seen while
        // paused or unconnected stays pending until both conditions allow it.
        if (now != Platform::NetworkReachability::NotReachable && now != networkReachability && IsInternetConnected() &&
            !isPaused) {
            EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::HeartbeatFailedEvent());
            networkReachability = now;
        }
    }
}

// The order matters: the save comes first, then the handlers are removed so that the disconnect
// cannot reach SocketIo_OnDisconnected and its lobby and dialog calls. The reset makes later
// socket checks fail quietly.
void ConnectionHelper::OnQuitting() {
    SaveLastSessionInformation();
    UnsubscribeSocket();
    if (socketIo_) socketIo_->Disconnect(true);
    socketIo_.reset();
    EventDispatcher::RemoveListener(Key(BrindelEventType::DIFFERENT_DEVICE_CONNECTION),
                                    Callback(this, &ConnectionHelper::OnDifferentDeviceConnected));
}

void ConnectionHelper::OnDestroyed() {
    // The bus would otherwise call into a destroyed component.
    EventDispatcher::RemoveListener(Key(BrindelEventType::RECONNECTED), Callback(this, &ConnectionHelper::OnInternetReconnected));
    EventDispatcher::RemoveListener(Key(BrindelEventType::CONNECTION_LOST), Callback(this, &ConnectionHelper::OnInternetConnectionLost));
    EventDispatcher::RemoveListener(Key(BrindelEventType::DIFFERENT_DEVICE_CONNECTION),
                                    Callback(this, &ConnectionHelper::OnDifferentDeviceConnected));
    // Detached before the socket is destroyed, so its teardown cannot call back into this
    // component. Unlike quitting, this path saves no session information.
    UnsubscribeSocket();
    socketIo_.reset();
}
