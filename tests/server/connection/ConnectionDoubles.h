#pragma once
// Recording stand-ins for the areas above the live connection: the session hash of the
// application object, the lobby controller, the social-network wrapper, the connection dialogs and analytics. Each
// writes what it was asked into one shared journal, so tests can check the order of calls.
#include <functional>
#include <string>
#include <vector>

#include "analytics/BrindelAnalyticsManager.h"
#include "platform/engine/Component.h"
#include "app/FacebookHandler.h"
#include "lobby/LobbyManager.h"
#include "server/connection/ConnectionHelper.h"
#include "server/connection/SupervisorLinks.h"

namespace ConnectionTest {

using Journal = std::vector<std::string>;

// The application object's session hash, beside the supervisor under test.
class RecordingSession : public Platform::Component, public Morrowgate::KestroCasino::SessionLink {
public:
    std::string hash = "c2Vzc2lvbg==";
    ConnectionHelper* helper = nullptr;
    std::string AuthHash() const override { return hash; }
};

class RecordingLobby : public LobbyManager {
public:
    explicit RecordingLobby(Journal& journal) : journal_(journal) {}
    bool gameOpen = false;
    bool IsReturnToLobbyPossible() override { return gameOpen; }
    void ReturnToLobby(bool triggerIAMs) override {
        journal_.push_back(std::string("ReturnToLobby ") + (triggerIAMs ? "true" : "false"));
        gameOpen = false;
    }

private:
    Journal& journal_;
};

class RecordingFacebook : public Morrowgate::KestroCasino::FacebookHandler {
public:
    explicit RecordingFacebook(Journal& journal) : journal_(journal) {}
    void LogoutOfFacebook(Action onSuccess, Action onFail) override {
        journal_.push_back(std::string("LogoutOfFacebook") + (onSuccess || onFail ? " with callbacks" : ""));
    }

private:
    Journal& journal_;
};

// Stands in for the popup manager's connection dialogs when the real dialogs are not under test.
class RecordingDialogs : public Morrowgate::KestroCasino::ConnectionDialogsLink {
public:
    explicit RecordingDialogs(Journal& journal) : journal_(journal) {}
    bool lostConnectionOpen = false;
    bool IsLostConnectionDialogOpen() override { return lostConnectionOpen; }
    void OpenLostConnectionDialog() override { journal_.push_back("Open LOST_CONNECTION"); }
    void CloseLostConnectionDialogs() override { journal_.push_back("Close LOST_CONNECTION"); }
    void OpenSessionEndedDialog() override { journal_.push_back("Open SESSION_ENDED"); }

private:
    Journal& journal_;
};

// Records the socket connection reports; the facade's other events do not concern the connection.
class RecordingAnalytics : public Morrowgate::KestroCasino::BrindelAnalyticsManager {
public:
    explicit RecordingAnalytics(Journal& journal) : journal_(journal) { Register(this); }
    ~RecordingAnalytics() override { Register(nullptr); }
    void DispatchSocketConnectionEvent(bool reconnected, float seconds) override {
        journal_.push_back(std::string("socket_connection ") + (reconnected ? "socket_reconnect " : "socket_disconnect ") +
                           std::to_string(static_cast<int>(seconds)));
    }
    void DispatchBackendAPIEvent(const std::string&, bool, const std::string&) override {}
    void SetIdentityLink(const std::map<std::string, std::string>&) override {}
    void DispatchForceReloadEvent(double) override {}
    void DispatchSWWErrorEvent(const std::string&, const std::string&) override {}
    void DispatchAppRegionRestrictedEvent(const std::string&) override {}
    void DispatchCurrencyAddEventCampaign(const std::string&, const std::string&, int, const std::string&,
                                          const std::string&, const std::string&, const std::string&,
                                          const std::string&) override {}
    void DispatchBoosterAddEvent(const std::string&, const std::string&, const std::string&, int, int) override {}
    void DispatchBoosterAddEventCampaign(const std::string&, const std::string&, const std::string&, int, int,
                                         const std::string&, const std::string&, const std::string&) override {}

private:
    Journal& journal_;
};

} // namespace ConnectionTest
