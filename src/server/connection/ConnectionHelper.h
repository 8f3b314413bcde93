#pragma once
// The supervisor of the live socket, on the application object's scene object. It owns the one
// SocketIoManager, remembers when the last session ended and which socket session id it had,
// decides whether a connect starts a new session, reconnects a dropped socket when the app
// returns to the foreground, ends the session here when the account connected from another
// device, closes the lost-connection dialog after an automatic reconnect, offers the internet
// check that sign-in runs first, and disconnects cleanly when the app quits.
//
// Main thread only: the hooks, the routines and every handler. The socket client raises its
// notifications and posts its events on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/events/IEvent.h"
#include "platform/device/NetworkReachability.h"
#include "platform/engine/Component.h"
#include "server/socket/SocketEventArgs.h"

namespace Morrowgate::KestroCasino {
class SocketIoManager;
}

class ConnectionHelper : public Platform::Component {
public:
    using SocketIoManager = Morrowgate::KestroCasino::SocketIoManager;
    using InternetCheckCallback = std::function<void(bool connected, const std::string& result)>;

    static constexpr const char* SOCKET_CONNECTION_KEY = "SessionEndTime";
    static constexpr const char* SAVED_SESSION_ID = "SocketSessionId";
    static constexpr const char* CACHE_CLEAR_SAVED_INT = "CacheClearSavedInt";

    ConnectionHelper();
    ~ConnectionHelper() override;

    // The one live socket client; null after the app quit.
    SocketIoManager* SocketIo() const { return socketIo_.get(); }

    int sessionTimeoutThreshold = 0;
    std::string Session_Id = "";
    bool wasPausedRecently = false;
    float secsBeforeResettingWasPausedRecently = 4.0f;
    bool isPaused = false;
    float heartbeatCycleTimeout = 5.0f;
    float internetConnectionTimeout = 5.0f;
    std::optional<Platform::NetworkReachability> networkReachability;
    bool InternetConnected = true;

    // True when more than sessionTimeoutThreshold seconds passed since the stored session end;
    // with none stored, or one that does not read as a date, always.
    bool DetermineNewSessionStatus() const;
    // GETs MachineIconServer + "hc/index.html" and answers (true, "success") or (false,
    // "failure") once. The caller starts it on its own component.
    Platform::Routine CheckInternetConnection(InternetCheckCallback callback);
    bool IsInternetConnected() const;
    void DisconnectWithoutTriggeringEvent();
    void ResetDifferentDeviceConnection();
    void SaveLastSessionInformation();
    void ConnectSocket();
    Platform::Routine Heartbeat();
    Platform::Routine MonitorConnectionChanged();
    void SetWasConnected(bool wasConnected);

protected:
    void OnCreated() override;
    void OnPauseChanged(bool paused) override;
    void OnQuitting() override;
    void OnDestroyed() override;

private:
    using EventArgs = Morrowgate::KestroCasino::EventArgs;

    void SocketIo_OnConnected(SocketIoManager* sender, const EventArgs& args);
    void SocketIo_OnGlobalMessage(SocketIoManager* sender, const std::string& message);
    void SocketIo_OnDisconnected(SocketIoManager* sender, const EventArgs& args);
    void Socket_Io_OnReconnected(SocketIoManager* sender, const EventArgs& args);
    void OnInternetReconnected(const Ostrel::Events::IEvent& event);
    void OnInternetConnectionLost(const Ostrel::Events::IEvent& event);
    void OnDifferentDeviceConnected(const Ostrel::Events::IEvent& event);

    void SubscribeSocket();
    void UnsubscribeSocket();
    // Connects with the game-hub address, the session hash and the new-session rule.
    void ConnectWithSession();
    Platform::Routine ResetWasPausedRecently();

    std::unique_ptr<SocketIoManager> socketIo_;
    bool differentDeviceConnection_ = false;
    bool wasConnected_ = false;
};
