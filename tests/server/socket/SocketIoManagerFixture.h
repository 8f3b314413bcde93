#pragma once
// A framework root on a manual-clock engine, the game-hub simulator with its live socket, and a
// SocketIoManager whose listener lists and framework events are recorded (with a check that each
// arrived on the main thread). Frames run, with short real pauses, until what a test waits for
// has arrived.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SocketAdmin.h"
#include "framework/events/Callback.h"
#include "server/core/GameServiceFixture.h"
#include "server/socket/SocketIoManager.h"
#include "support/PeerProcess.h"
#include "support/TestCertificates.h"

namespace SocketTest {

using Morrowgate::KestroCasino::SocketIoManager;
using State = SocketIoManager::SocketConnectionState;

struct SimulatorOptions {
    bool eio3 = false; // also admit Engine.IO 3 clients
    bool tls = false;  // https with a test CA
    bool demo = false; // the demo's pushes to every client
};

class SocketIoManagerFixture : public TestSupport::GameServiceFixture {
protected:
    void TearDown() override;

    // Starts the simulator and the framework root; false (with a test failure) when it did not.
    bool StartSimulator(SimulatorOptions options = {});
    // The manager with short reconnection delays; recordConnected subscribes OnConnected.
    void MakeManager(bool recordConnected = true, SocketIoManager::ClientSettings settings = FastSettings());
    static SocketIoManager::ClientSettings FastSettings();

    void Connect(const std::string& hash = "c2Vzc2lvbg==", bool isNewSession = true);
    // Connects and waits until the state is CONNECTED.
    bool ConnectAndWait(const std::string& hash = "c2Vzc2lvbg==", bool isNewSession = true);

    // Runs frames until pred holds; bounded so that a hang becomes a failure.
    bool WaitUntil(const std::function<bool()>& pred, int frames = 6000) { return RunUntil(pred, frames); }
    // Pushes a "global" news change and waits until it has arrived: every push sent earlier has
    // been handled by then, since pushes arrive in order.
    bool Barrier();

    int Count(const std::string& key) const;
    std::string Dump() const;

    std::unique_ptr<TestSupport::PeerProcess> simulator;
    std::unique_ptr<SocketAdmin> admin;
    TestSupport::TestCertificates certificates;
    std::string serverUrl;
    std::unique_ptr<SocketIoManager> manager;

    // Framework event keys in the order they were posted.
    std::vector<std::string> events;
    std::vector<std::vector<std::string>> unlocks;
    int connected = 0, reconnected = 0, disconnected = 0;
    std::vector<SocketIoManager::BalanceInfo> balances;
    std::vector<SocketIoManager::PiggyBankMessage> piggyBanks;
    std::vector<SocketIoManager::LoyaltyMessage> loyalties;
    std::vector<SocketIoManager::LeaderboardVictory> wins;
    bool onMainThread = true;
    bool senderIsManager = true;
    // Run when DIFFERENT_DEVICE_CONNECTION arrives, after it was recorded.
    std::function<void()> onDifferentDevice;

private:
    void Record(const Ostrel::Events::IEvent& event);
    void Note(SocketIoManager* sender);

    Ostrel::Events::Callback recorder_{[this](const Ostrel::Events::IEvent& event) { Record(event); }};
    std::thread::id mainThread_ = std::this_thread::get_id();
};

} // namespace SocketTest
