#pragma once
// The connection supervisor against the game-hub simulator on loopback: a framework root whose
// configuration points both the game hub and the machine-icon server at the simulator, the real
// HTTP client, in-memory stored settings, and the application object's scene object with a
// recording App and the ConnectionHelper. The live connection's framework events are recorded.
#include <memory>
#include <string>
#include <vector>

#include "../socket/SocketAdmin.h"
#include "ConnectionDoubles.h"
#include "app/App.h"
#include "framework/events/Callback.h"
#include "platform/storage/LocalSettings.h"
#include "server/core/GameServiceFixture.h"
#include "server/socket/SocketIoManager.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "ui/connection/PoorNetworkHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace ConnectionTest {

using State = Morrowgate::KestroCasino::SocketIoManager::SocketConnectionState;

class ConnectionPeerFixture : public TestSupport::GameServiceFixture {
protected:
    void TearDown() override;

    // Starts the simulator (on the given port, 0 for any) and, the first time, the root, the
    // settings and the application object. False, with a test failure, when it did not start.
    bool StartSimulator(int port = 0);
    void StopSimulator();

    // The lobby scene's popup manager with the system and connection dialogs and the
    // reconnecting overlay; call before StartSimulator.
    void BuildLobbyScene();
    bool DialogOpen(Morrowgate::KestroCasino::DialogName name) const;

    // Connects the supervisor's socket as sign-in does.
    void Connect();
    bool ConnectAndWait();
    bool WaitUntil(const std::function<bool()>& pred, int frames = 4000) { return RunUntil(pred, frames); }

    int Count(const std::string& key) const;
    std::string Dump() const;
    int Handshakes() const { return static_cast<int>(socketAdmin->Handshakes().size()); }
    State SocketState() const { return helper->SocketIo()->SocketState(); }

    std::unique_ptr<TestSupport::PeerProcess> simulator;
    std::unique_ptr<SocketTest::SocketAdmin> socketAdmin;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    std::string serverUrl;
    // The machine-icon server of the configuration; the simulator's address when empty.
    std::string machineIconServer;
    TestSupport::AppSettingsEnv appSettings;
    Morrowgate::KestroCasino::App* app = nullptr;
    ConnectionHelper* helper = nullptr;
    std::vector<std::string> events;
    PoorNetworkHandler* overlay = nullptr;
    Morrowgate::KestroCasino::PopupManager* popups = nullptr;

private:
    void Record(const Ostrel::Events::IEvent& event) { events.push_back(event.GetEventType()); }

    std::unique_ptr<Platform::LocalSettings> previousSettings_;
    Ostrel::Events::Callback recorder_{[this](const Ostrel::Events::IEvent& event) { Record(event); }};
};

} // namespace ConnectionTest
