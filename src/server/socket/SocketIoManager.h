#pragma once
// The client of the game-hub server's live socket. The server pushes balance, vault, loyalty and
// leaderboard news, unlocked games, global change notices and disconnect messages; the client
// never emits. Pushes reach their features through the typed listener lists below and through
// framework events; the connection supervisor decides when to connect and disconnect.
//
// Threads:
// - Every method runs on the main thread, except SocketState, which any thread may read.
// - The socket client's handlers run on the client's own thread: they decode the typed pushes,
//   analyse disconnects and make the immediate state changes there.
// - Every listener list, framework event and connection notification is raised on the main
//   thread, handed over through the framework root's queue (pushes run at once when already on
//   the main thread; connection events always wait for the next drain).
// - Adding and removing listeners is safe from any thread.
// - A closed socket finishes its leave and closing handshake on its own thread; the manager keeps
//   it until that is over and never waits for it on the main thread, except when the manager
//   itself is destroyed (on quit), which waits for what is left of each socket's bounded close.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/Signal.h"
#include "framework/events/IEvent.h"
#include "platform/net/SocketIoOptions.h"
#include "server/socket/SocketEventArgs.h"
#include "server/socket/SocketPushRecords.h"

namespace Platform::Net {
class SocketIoClient;
}

namespace Morrowgate::KestroCasino {

class SocketIoManager {
public:
    enum class SocketConnectionState { UNCONNECTED = 0, DISCONNECTED = 1, CONNECTED = 2, RECONNECTING = 3 };

    using BalanceInfo = SocketPush::BalanceInfo;
    using BalanceInfoDeltas = SocketPush::BalanceInfoDeltas;
    using PiggyBankMessage = SocketPush::PiggyBankMessage;
    using LoyaltyMessage = SocketPush::LoyaltyMessage;
    using LoyaltyReward = SocketPush::LoyaltyReward;
    using LeaderboardVictory = SocketPush::LeaderboardVictory;
    using Deltas = SocketPush::Deltas;
    using SocketDCMessage = SocketPush::SocketDCMessage;
    using SpotlightUnlocks = SocketPush::SpotlightUnlocks;

    // A listener list: listeners take (sender, record); Add and Remove subscribe and unsubscribe.
    template <class Record>
    using ListenerList = Ostrel::Core::Signal<SocketIoManager*, const Record&>;
    using ConnectionListener = ListenerList<EventArgs>::Handler;
    using AccountBalanceListener = ListenerList<BalanceInfo>::Handler;
    using PiggyBankListener = ListenerList<PiggyBankMessage>::Handler;
    using LoyaltyListener = ListenerList<LoyaltyMessage>::Handler;
    using LeaderboardWinListener = ListenerList<LeaderboardVictory>::Handler;
    using GlobalEventListener = ListenerList<std::string>::Handler;
    using GamesUnlockedListener = ListenerList<SpotlightUnlocks>::Handler;

    // How the socket client connects, beyond what the game-hub server fixes. The defaults are
    // the client's own; tests shorten the delays and trust their own certificate authority.
    struct ClientSettings {
        std::chrono::milliseconds ReconnectionDelay = Platform::Net::SocketIoOptions{}.ReconnectionDelay;
        std::chrono::milliseconds ReconnectionDelayMax = Platform::Net::SocketIoOptions{}.ReconnectionDelayMax;
        Platform::Net::SocketIoProtocol Protocol = Platform::Net::SocketIoProtocol::EngineIo4;
        std::string CaFile; // empty: the program's trusted authorities (Platform::Net::TrustedCaFile)
    };

    SocketIoManager();
    ~SocketIoManager();
    SocketIoManager(const SocketIoManager&) = delete;
    SocketIoManager& operator=(const SocketIoManager&) = delete;

    // Replaces any earlier socket (closing it, so that it never reconnects or delivers again)
    // and connects a new one with the session hash and the new-session flag.
    void Connect(const std::string& serverUrl, const std::string& hashId, bool isNewSession);
    // Only while connected: closes and drops the socket; suppressEvent makes its disconnect
    // raise OnDisconnected instead of counting as a lost connection.
    void Disconnect(bool suppressEvent);
    bool IsConnected() const;
    SocketConnectionState SocketState() const;
    // The transport session id of the current socket; "" without one.
    std::string GetSessionID() const;
    // Asks the current socket to connect again; nothing without one.
    void Reconnect();

    // Applies to sockets made by later Connect calls.
    void SetClientSettings(ClientSettings settings);

    // Hands a server event to the current socket's handlers on the calling thread as if it had
    // arrived; nothing without a socket. For tools that feed the push readers without a server.
    void DeliverEventForTesting(const std::string& event, const nlohmann::json& args);

    ListenerList<EventArgs> OnConnected;    // first connection
    ListenerList<EventArgs> OnReconnected;  // automatic reconnection
    ListenerList<EventArgs> OnDisconnected; // the disconnect after Disconnect(true)
    ListenerList<BalanceInfo> OnAccountBalance;
    ListenerList<PiggyBankMessage> OnPiggyBankEvent;
    ListenerList<LoyaltyMessage> OnLoyaltyEvent;
    ListenerList<LeaderboardVictory> OnLeaderboardWin;
    ListenerList<std::string> OnGlobalEventReceived; // never raised
    ListenerList<SpotlightUnlocks> OnGamesUnlocked;  // never raised

private:
    struct Shared;
    struct Socket;
    class Handlers;

    void OnHeartbeatFailed(const Ostrel::Events::IEvent& event);
    // Unhooks and stops the current socket at once.
    void DropSocket();
    void ReleaseRetired(std::uint64_t socketId);
    // Destroys the released clients whose close is over; destroying those waits for nothing.
    void SweepClosed();

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Socket> socket_;
    // Sockets closed while connected, kept until their disconnect has been handled.
    std::vector<std::unique_ptr<Socket>> retired_;
    // Released clients, their handlers gone, whose closing handshake may still be under way.
    std::vector<std::unique_ptr<Platform::Net::SocketIoClient>> closing_;
    std::uint64_t nextSocketId_ = 0;
    ClientSettings settings_;

    std::string cachedServerUrl = "";
    std::string cachedHashId = "";
    bool cachedIsNewSession = false;
};

// The state's name ("CONNECTED"), for logs and transcripts.
const char* ToString(SocketIoManager::SocketConnectionState state);

} // namespace Morrowgate::KestroCasino
