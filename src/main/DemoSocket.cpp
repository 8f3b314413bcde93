/*
 * Opens a live socket from a script and prints what arrives on it. One watcher owns the socket
 * manager, subscribes to its typed callbacks and to a list of global event keys, and turns each
 * delivery into an output line. It is made by the first valid connect and then kept, so later
 * commands act on the same manager. A connect step polls a flag that the watcher's connection
 * callback sets.
 */
#include "main/DemoSocket.h"

#include <array>
#include <memory>
#include <sstream>

#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "main/ScriptDriver.h"
#include "server/socket/SocketIoManager.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::SocketIoManager;

// Prints what the socket delivers on the main thread, as the features that listen would get it.
class SocketWatcher {
public:
    // These keys travel through the shared dispatcher, so a printed event need not come from this
    // watcher's own socket. The array size must match the list: too small does not compile, too
    // large leaves null keys for the loops below.
    static constexpr std::array<const char*, 9> kEventKeys{
        "CONNECTION_LOST", "RECONNECTED",   "RECONNECT_FAILED",        "DIFFERENT_DEVICE_CONNECTION",
        "NEWS_CHANGED",    "NAV_CHANGED",   "EVENT_GAME_LIST_CHANGE",  "SALE_STARTED",
        "SPOTLIGHT_GAMES_UNLOCKED"};

    // Subscribing happens in the constructor, before the command calls Connect, so the handlers
    // are in place when the first push arrives.
    explicit SocketWatcher(ScriptDriver::Output output) : output_(std::move(output)) {
        manager.OnConnected.Add({this, &SocketWatcher::Connected});
        manager.OnAccountBalance.Add({this, &SocketWatcher::Balance});
        manager.OnPiggyBankEvent.Add({this, &SocketWatcher::Vault});
        manager.OnLoyaltyEvent.Add({this, &SocketWatcher::Loyalty});
        manager.OnLeaderboardWin.Add({this, &SocketWatcher::LeaderboardWin});
        for (const char* key : kEventKeys) Ostrel::Events::EventDispatcher::AddListener(key, {this, &SocketWatcher::Event});
    }
    // The dispatcher outlives this object, so its listeners must be removed here or they would
    // call into a destroyed watcher. The manager's callbacks need no such step, since the manager
    // is a member and ends with the watcher.
    ~SocketWatcher() {
        for (const char* key : kEventKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, {this, &SocketWatcher::Event});
    }

    SocketIoManager manager;
    // Set by the callback and cleared before each connect. A disconnect does not clear it, so it
    // tells whether the latest connect succeeded, not whether the socket is up now.
    bool connected = false;

private:
    void Connected(SocketIoManager*, const Morrowgate::KestroCasino::EventArgs&) {
        connected = true;
        output_("  socket: connected");
    }
    void Balance(SocketIoManager*, const SocketIoManager::BalanceInfo& b) {
        std::ostringstream line;
        // An absent value prints as "-", which keeps it apart from a real 0. With 500 coins, a
        // change of 20 and no level, the line reads "coins 500 (20 for", the reason, then "),
        // level -".
        auto shown = [](const auto& value) { return value ? std::to_string(*value) : std::string("-"); };
        line << "  push balance: coins " << shown(b.Coins) << " (" << b.Deltas.coins << " for " << b.Deltas.reason
             << "), level " << shown(b.XpLevel);
        output_(line.str());
    }
    void Vault(SocketIoManager*, const SocketIoManager::PiggyBankMessage& v) {
        output_("  push piggyBank: balance " + std::to_string(v.PiggyBankBalance) + " of " +
                std::to_string(v.MaximumCredits));
    }
    void Loyalty(SocketIoManager*, const SocketIoManager::LoyaltyMessage& l) {
        output_("  push loyalty: " + std::to_string(l.points) + " points, tier " + l.loyaltyTierName);
    }
    void LeaderboardWin(SocketIoManager*, const SocketIoManager::LeaderboardVictory& w) {
        output_("  push leaderboard_win: " + std::to_string(w.Coins) + " coins");
    }
    void Event(const Ostrel::Events::IEvent& event) { output_("  event " + event.GetEventType()); }

    ScriptDriver::Output output_;
};

std::unique_ptr<SocketWatcher>& Watcher() {
    static std::unique_ptr<SocketWatcher> watcher;
    return watcher;
}

ScriptDriver::Step Socket(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, hash;
    in >> verb >> hash;
    ScriptDriver::Step step;
    auto& watcher = Watcher();
    if (verb == "connect") {
        auto* root = Ostrel::Core::OstrelManager::Instance();
        if (!root || root->Config().GameHubServer.empty() || hash.empty()) {
            output("  usage: socket connect HASH (after the boot)");
            return step;
        }
        // A later connect reuses the watcher, which keeps printing to the output it was first
        // given. A second watcher would register the same event keys again and print those events
        // twice.
        if (!watcher) watcher = std::make_unique<SocketWatcher>(output);
        // Cleared before connecting, or the flag from an earlier connection would end the new wait
        // at once.
        watcher->connected = false;
        watcher->manager.Connect(root->Config().GameHubServer, hash, true);
        // The bare pointer holds for the step because the watcher, once made, is not replaced or
        // reset by these commands.
        auto* w = watcher.get();
        step.doneWhen = [w] { return w->connected; };
        step.timeoutSeconds = 10;
        step.onTimeout = "  socket: no connection in time";
    } else if (verb == "state") {
        // Before the first connect there is no manager to ask, so the name of the idle state is
        // written out here.
        output(std::string("  socket state: ") +
               (watcher ? ToString(watcher->manager.SocketState()) : "UNCONNECTED"));
    } else if (verb == "disconnect") {
        // Just the connection ends; the watcher stays subscribed, so events from the dispatcher
        // are still printed. Without a watcher this does nothing.
        if (watcher) watcher->manager.Disconnect(false);
    } else {
        output("  usage: socket connect HASH | socket state | socket disconnect");
    }
    return step;
}

} // namespace

void RegisterSocketScriptCommands() {
    ScriptDriver::RegisterExtension("socket",
                                    {"Server",
                                     {{"connect HASH", "connect the live socket with this session hash"},
                                      {"state", "print the socket's state"},
                                      {"disconnect", "disconnect the socket"}}},
                                    Socket, ScriptDriver::SecretAfter("connect"));
}

} // namespace Kestro
