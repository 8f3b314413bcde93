#pragma once
// Recording stand-ins for the areas above the live connection: the session hash of the
// application object, the lobby controller, the social-network wrapper, the connection dialogs and analytics. Each
// writes what it was asked into one shared journal, so tests can check the order of calls.
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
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

} // namespace ConnectionTest
