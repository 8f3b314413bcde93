/*
 * Drives a SocketIoManager against a simulator process and turns what comes back into plain
 * counters and vectors that a test can compare. StartSimulator has to run first, because it sets
 * serverUrl and admin, which Connect uses, and MakeManager has to run before Connect. Results come
 * in by two routes: framework events pass through recorder_ to Record, while the manager's own
 * listener lists call lambdas that go through Note and then store the payload. Both routes clear
 * onMainThread on a call from a foreign thread, and nothing here sets it back, so one stray call
 * marks the whole test.
 */
#include "SocketIoManagerFixture.h"

#include <algorithm>

#include "framework/events/EventDispatcher.h"
#include "events/lobby/SpotlightGamesUnlockEvent.h"

namespace SocketTest {
namespace {

// StartSimulator adds and TearDown removes listeners from this one list, so the two stay matched.
// Barrier relies on NEWS_CHANGED being here: without it the count would not rise and each barrier
// would run out of frames.
const char* const kRecordedKeys[] = {"CONNECTION_LOST",        "RECONNECTED",           "RECONNECT_FAILED",
                                     "DIFFERENT_DEVICE_CONNECTION", "NEWS_CHANGED",     "NAV_CHANGED",
                                     "EVENT_GAME_LIST_CHANGE", "LOYALTY_TIERS_CHANGED", "OFFERS_CHANGED",
                                     "SALE_STARTED",           "SPOTLIGHT_GAMES_UNLOCKED"};

} // namespace

void SocketIoManagerFixture::TearDown() {
    // The manager goes first, while the recorder and the base fixture still stand, since its
    // listeners capture this.
    manager.reset();
    for (const char* key : kRecordedKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
    GameServiceFixture::TearDown();
}

bool SocketIoManagerFixture::StartSimulator(SimulatorOptions options) {
    // Port 0 lets the system pick a free port. The real number is known only after Start, which is
    // why serverUrl is built below it.
    std::vector<std::string> args{"--port", "0"};
    if (options.eio3) args.push_back("--eio3");
    if (options.demo) args.push_back("--demo");
    if (options.tls) {
        if (!certificates.Create()) {
            ADD_FAILURE() << certificates.Error();
            return false;
        }
        args.insert(args.end(), {"--tls", certificates.ServerCertFile(), certificates.ServerKeyFile()});
    }
    simulator = std::make_unique<TestSupport::PeerProcess>("simulator.js", args);
    if (!simulator->Start()) {
        ADD_FAILURE() << simulator->Error();
        return false;
    }
    serverUrl = std::string(options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(simulator->Port());
    admin = std::make_unique<SocketAdmin>(serverUrl, options.tls ? certificates.CaFile() : "");
    StartRoot(serverUrl);
    // Added after StartRoot, so events delivered while the root starts are not in the record.
    for (const char* key : kRecordedKeys) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
    return true;
}

SocketIoManager::ClientSettings SocketIoManagerFixture::FastSettings() {
    SocketIoManager::ClientSettings settings;
    // Only the delays are changed. Protocol keeps its default, so an Engine.IO 3 test must set it
    // itself.
    settings.ReconnectionDelay = std::chrono::milliseconds(40);
    settings.ReconnectionDelayMax = std::chrono::milliseconds(120);
    return settings;
}

void SocketIoManagerFixture::MakeManager(bool recordConnected, SocketIoManager::ClientSettings settings) {
    // A second call replaces the earlier manager and its subscriptions, but the counters and
    // vectors keep what they already hold.
    manager = std::make_unique<SocketIoManager>();
    manager->SetClientSettings(std::move(settings));
    if (recordConnected)
        manager->OnConnected.Add([this](SocketIoManager* sender, const Morrowgate::KestroCasino::EventArgs&) {
            Note(sender);
            ++connected;
        });
    manager->OnReconnected.Add([this](SocketIoManager* sender, const Morrowgate::KestroCasino::EventArgs&) {
        Note(sender);
        ++reconnected;
    });
    manager->OnDisconnected.Add([this](SocketIoManager* sender, const Morrowgate::KestroCasino::EventArgs&) {
        Note(sender);
        ++disconnected;
    });
    manager->OnAccountBalance.Add([this](SocketIoManager* sender, const SocketIoManager::BalanceInfo& info) {
        Note(sender);
        balances.push_back(info);
    });
    manager->OnPiggyBankEvent.Add([this](SocketIoManager* sender, const SocketIoManager::PiggyBankMessage& message) {
        Note(sender);
        piggyBanks.push_back(message);
    });
    manager->OnLoyaltyEvent.Add([this](SocketIoManager* sender, const SocketIoManager::LoyaltyMessage& message) {
        Note(sender);
        loyalties.push_back(message);
    });
    manager->OnLeaderboardWin.Add([this](SocketIoManager* sender, const SocketIoManager::LeaderboardVictory& win) {
        Note(sender);
        wins.push_back(win);
    });
}

void SocketIoManagerFixture::Connect(const std::string& hash, bool isNewSession) {
    // The session is issued before dialling, so the handshake carries a hash the simulator has
    // already been given.
    if (!hash.empty()) admin->IssueSession(hash);
    manager->Connect(serverUrl, hash, isNewSession);
}

bool SocketIoManagerFixture::ConnectAndWait(const std::string& hash, bool isNewSession) {
    // Taken before Connect so that an earlier connection cannot satisfy the wait: with connected
    // at 1, it must reach 2. A manager made with recordConnected false never raises the counter,
    // so this wait would fail.
    int before = connected;
    Connect(hash, isNewSession);
    return WaitUntil([&] { return connected > before && manager->SocketState() == State::CONNECTED; });
}

bool SocketIoManagerFixture::Barrier() {
    int before = Count("NEWS_CHANGED");
    // A result of 0 ends the barrier at once instead of running frames for an event that will not
    // come. A successful barrier leaves one more NEWS_CHANGED in events, which tests comparing the
    // full list must expect.
    if (admin->Push("global", "newsChanged") == 0) return false;
    return WaitUntil([&] { return Count("NEWS_CHANGED") > before; });
}

int SocketIoManagerFixture::Count(const std::string& key) const {
    return static_cast<int>(std::count(events.begin(), events.end(), key));
}

std::string SocketIoManagerFixture::Dump() const {
    std::string text = "events:";
    for (const auto& key : events) text += " " + key;
    // Prints -1 when there is no manager, so Dump also works in a failure message before
    // MakeManager.
    text += "\nstate: " + std::to_string(manager ? static_cast<int>(manager->SocketState()) : -1);
    text += " connected: " + std::to_string(connected) + " reconnected: " + std::to_string(reconnected) +
            " disconnected: " + std::to_string(disconnected);
    return text;
}

void SocketIoManagerFixture::Record(const Ostrel::Events::IEvent& event) {
    if (std::this_thread::get_id() != mainThread_) onMainThread = false;
    events.push_back(event.GetEventType());
    // Only this event class adds to unlocks; others are recorded by key alone.
    if (const auto* unlock = dynamic_cast<const Morrowgate::KestroCasino::SpotlightGamesUnlockEvent*>(&event))
        unlocks.push_back(unlock->spotlightUnlocks);
    if (event.GetEventType() == "DIFFERENT_DEVICE_CONNECTION" && onDifferentDevice) onDifferentDevice();
}

void SocketIoManagerFixture::Note(SocketIoManager* sender) {
    if (std::this_thread::get_id() != mainThread_) onMainThread = false;
    // Compares with the current manager, so a call from one that has been replaced clears the
    // flag.
    if (sender != manager.get()) senderIsManager = false;
}

} // namespace SocketTest
