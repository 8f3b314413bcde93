// The handlers SocketIoManager registers on each socket client. They run on the client's thread;
// what reaches other components is handed to the main thread.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "events/lobby/SpotlightGamesUnlockEvent.h"
#include "platform/log/Log.h"
#include "events/server/ConnectionLostEvent.h"
#include "events/server/ReconnectedEvent.h"
#include "events/server/ReconnectFailedEvent.h"
#include "events/server/DifferentDeviceConnectionEvent.h"
#include "server/socket/SocketDisconnect.h"
#include "server/socket/SocketGlobalEvents.h"
#include "server/socket/SocketIoManagerShared.h"
#include "server/socket/SocketPayload.h"

namespace Morrowgate::KestroCasino {

using State = SocketIoManager::SocketConnectionState;
using Json = Ostrel::Json::Document;

// One Context serves all the callbacks of a client. It shares ownership of Shared and the flags,
// so both stay valid for late events even when the manager is gone. Its methods are const because
// what they change lies behind these pointers.
struct SocketIoManager::Handlers::Context {
    std::shared_ptr<Shared> shared;
    std::shared_ptr<SocketFlags> flags;
    // The client that calls these handlers; it outlives every call, since destroying it from
    // another thread waits for its thread.
    Platform::Net::SocketIoClient* client;

    // Pushes count while the socket is hooked and not closing; reconnection events also stop
    // once the server ended the session for another device.
    bool TakesPushes() const { return flags->hooked && !flags->closing; }
    bool TakesConnectionEvents() const { return TakesPushes() && !flags->endedByOtherDevice; }

    // The id lets Shared refuse an outdated socket: once socket 2 has set CONNECTED, a late
    // SetState from socket 1 is ignored.
    void SetState(State state) const { shared->SetState(flags->Id, state); }

    // The action runs on the main thread while the manager lives and the socket is hooked.
    void ToMainThread(std::function<void(SocketIoManager&)> action, bool runOrQueue = false) const {
        // Captures copies of the two pointers rather than this, as the action may run after the
        // client has dropped its handlers and the Context with them.
        Ostrel::Threading::Action run = [shared = shared, flags = flags, action = std::move(action)] {
            // Tested when the action runs, not when it is queued, so a socket replaced in between
            // delivers nothing more. The owner may be read here because this is the main thread.
            if (shared->owner && flags->hooked) action(*shared->owner);
        };
        if (!Ostrel::Core::OstrelManager::PostToMainThread(std::move(run), runOrQueue))
            Platform::Log::Error("SocketIoManager: no framework root to hand a socket event to; it is dropped.");
    }

    template <class Event>
    void PostOnMainThread() const {
        // The event is built on the main thread too. The manager argument is unused, but going
        // through ToMainThread keeps the checks on owner and hooked.
        ToMainThread([](SocketIoManager&) { Ostrel::Events::EventDispatcher::TriggerEvent(Event()); });
    }

    // Unlike OnReconnect, this changes the state on the main thread, after the listeners have run,
    // so a listener that reads SocketState still sees the earlier value. Without a listener the
    // action returns before touching the state.
    void OnConnect() const {
        if (!TakesConnectionEvents()) return;
        ToMainThread([shared = shared, id = flags->Id](SocketIoManager& manager) {
            if (!manager.OnConnected.HasSubscribers()) return;
            manager.OnConnected.Raise(&manager, EmptyEventArgs);
            shared->SetState(id, State::CONNECTED);
        });
    }

    // The state changes at once on the client's thread, while the event waits for the main thread.
    // Each call queues another ConnectionLostEvent, so its listeners must cope with several for
    // one loss.
    void OnReconnectAttempt() const {
        if (!TakesConnectionEvents()) return;
        SetState(State::RECONNECTING);
        PostOnMainThread<ConnectionLostEvent>();
    }

    void OnReconnect() const {
        if (!TakesConnectionEvents()) return;
        SetState(State::CONNECTED);
        // The framework event is queued ahead of the OnReconnected listeners.
        PostOnMainThread<ReconnectedEvent>();
        ToMainThread([](SocketIoManager& manager) {
            if (manager.OnReconnected.HasSubscribers()) manager.OnReconnected.Raise(&manager, EmptyEventArgs);
        });
    }

    void OnReconnectFailed() const {
        if (!TakesConnectionEvents()) return;
        // Leaving RECONNECTING matters to OnHeartbeatFailed, which asks for a new connection only
        // outside that state.
        SetState(State::DISCONNECTED);
        PostOnMainThread<ReconnectFailedEvent>();
    }

    void OnClientDisconnect(const std::string& reason) const {
        // Tests hooked alone, not TakesPushes: a socket closed by Disconnect has closing set, and
        // its disconnect must still be handled here to be released.
        if (!flags->hooked) return;
        HandleDisconnect(reason, &reason);
        // Has to be queued after whatever HandleDisconnect queued. ReleaseRetired clears hooked,
        // and an OnDisconnected action placed behind it would be dropped.
        if (flags->closing)
            ToMainThread([id = flags->Id](SocketIoManager& manager) { manager.ReleaseRetired(id); });
    }

    void OnDisconnectMessage(const Json& args) const {
        if (!TakesPushes()) return;
        // Provisional: HandleDisconnect moves on to RECONNECTING for NoSocketId and OtherReason,
        // while an undecodable message or an other-device notice leaves DISCONNECTED standing. The
        // timeout variant below sets no state of its own beforehand.
        SetState(State::DISCONNECTED);
        HandleDisconnect(SocketPayload::Text(args), nullptr);
    }

    void OnDisconnectMessageTimeout(const Json& args) const {
        if (!TakesPushes()) return;
        HandleDisconnect(SocketPayload::Text(args), nullptr);
    }

    // clientReason: the client's own disconnect reason, null for a server disconnect message.
    void HandleDisconnect(const std::string& payloadText, const std::string* clientReason) const {
        // exchange reads and clears the flag in one step, so a single disconnect uses up the
        // request and the next one is treated as a loss again.
        if (shared->suppressNextDisconnectEvent.exchange(false)) {
            ToMainThread([shared = shared, id = flags->Id](SocketIoManager& manager) {
                if (!manager.OnDisconnected.HasSubscribers()) return;
                // Set before the listeners run, so they read DISCONNECTED. The socket is no longer
                // current after Disconnect, so Shared ignores this if a newer socket has already
                // moved the state.
                shared->SetState(id, State::DISCONNECTED);
                manager.OnDisconnected.Raise(&manager, EmptyEventArgs);
            });
            return;
        }
        // The client's own reason is classified just like a server text, so the clientReason
        // checks further down are reached only for NoSocketId and OtherReason.
        switch (SocketDisconnect::Classify(payloadText)) {
        case SocketDisconnect::PayloadKind::Undecodable:
            Platform::Log::Warning("SocketIoManager: ignored a disconnect message that does not decode.");
            return;
        case SocketDisconnect::PayloadKind::OtherDevice:
            // The server may repeat the notice; the session ends here once.
            if (!flags->endedByOtherDevice.exchange(true)) PostOnMainThread<DifferentDeviceConnectionEvent>();
            return;
        case SocketDisconnect::PayloadKind::NoSocketId:
        case SocketDisconnect::PayloadKind::OtherReason:
            break;
        }
        if (clientReason && flags->endedByOtherDevice) {
            // The session is over on this device: nothing may reconnect it.
            client->Close();
            SetState(State::DISCONNECTED);
            return;
        }
        if (clientReason && SocketDisconnect::EndsWithoutReconnection(*clientReason)) {
            // No reconnection follows, so waiting in RECONNECTING would hide the loss.
            SetState(State::DISCONNECTED);
            // Other reasons in this branch change the state without raising an event.
            if (*clientReason == "io server disconnect") PostOnMainThread<ReconnectFailedEvent>();
            return;
        }
        // Left for a loss the client will try to mend, and for server messages of the two
        // remaining kinds. OnHeartbeatFailed now holds back.
        SetState(State::RECONNECTING);
    }

    template <class Record>
    void OnPush(const char* name, ListenerList<Record> SocketIoManager::*list, const Json& args) const {
        // The list argument fixes Record, and with it the reader used below. Decoding happens on
        // the calling thread, and its errors end here as a warning instead of passing into the
        // client.
        if (!TakesPushes()) return;
        std::optional<Record> record;
        try {
            record = SocketPayload::Read<Record>(args);
        } catch (const std::exception& error) {
            Platform::Log::Warning(std::string("SocketIoManager: ignored a \"") + name +
                                   "\" push that does not decode: " + error.what());
            return;
        }
        // No value means that the argument list was empty or its first argument null; a malformed
        // payload has thrown already.
        if (!record) {
            Platform::Log::Warning(std::string("SocketIoManager: ignored a \"") + name + "\" push without payload.");
            return;
        }
        // The closure owns the record, because args is only borrowed for this call. Passing true
        // lets a push that is already on the main thread run at once.
        ToMainThread(
            [list, record = std::move(*record)](SocketIoManager& manager) {
                auto& listeners = manager.*list;
                if (listeners.HasSubscribers()) listeners.Raise(&manager, record);
            },
            true);
    }

    void OnUnlockedGames(const Json& args) const {
        if (!TakesPushes()) return;
        // Copies args and decodes on the main thread, unlike OnPush. The try block therefore sits
        // inside the action, where the error would otherwise reach whoever runs the queue.
        ToMainThread(
            [args](SocketIoManager&) {
                std::optional<std::vector<std::string>> games;
                try {
                    games = SocketPayload::Read<std::vector<std::string>>(args);
                } catch (const std::exception& error) {
                    Platform::Log::Warning(std::string("SocketIoManager: ignored an \"unlockedGames\" push that "
                                                       "does not decode: ") +
                                           error.what());
                    return;
                }
                if (!games) {
                    Platform::Log::Warning("SocketIoManager: ignored an \"unlockedGames\" push without payload.");
                    return;
                }
                Ostrel::Events::EventDispatcher::TriggerEvent(SpotlightGamesUnlockEvent(std::move(*games)));
            },
            true);
    }

    void OnGlobal(const Json& args) const {
        if (!TakesPushes()) return;
        // The text is taken out before the hand-over, so the action does not depend on args. A
        // push without payload is posted as "".
        ToMainThread([text = SocketPayload::Text(args)](SocketIoManager&) { SocketGlobalEvents::Post(text); },
                     true);
    }
};

// Must run before the client connects, or early events would find no handler.
void SocketIoManager::Handlers::Attach(Platform::Net::SocketIoClient& client, std::shared_ptr<Shared> shared,
                                       std::shared_ptr<SocketFlags> flags) {
    // Context keeps a plain pointer to the client, which in turn holds the Context through its
    // callbacks; a shared pointer back would form a cycle that never frees either.
    auto context = std::make_shared<const Context>(Context{std::move(shared), std::move(flags), &client});

    client.OnConnect([context] { context->OnConnect(); });
    client.OnReconnectAttempt([context](int) { context->OnReconnectAttempt(); });
    client.OnReconnect([context](int) { context->OnReconnect(); });
    client.OnReconnectFailed([context] { context->OnReconnectFailed(); });
    client.OnDisconnect([context](const std::string& reason) { context->OnClientDisconnect(reason); });

    client.On("disconnectmessage", [context](const Json& args) { context->OnDisconnectMessage(args); });
    client.On("disconnectmessage_timeout",
              [context](const Json& args) { context->OnDisconnectMessageTimeout(args); });
    // The member pointer selects both list and type: OnAccountBalance makes OnPush read a
    // BalanceInfo.
    client.On("balance", [context](const Json& args) {
        context->OnPush("balance", &SocketIoManager::OnAccountBalance, args);
    });
    client.On("piggyBank", [context](const Json& args) {
        context->OnPush("piggyBank", &SocketIoManager::OnPiggyBankEvent, args);
    });
    client.On("loyalty", [context](const Json& args) {
        context->OnPush("loyalty", &SocketIoManager::OnLoyaltyEvent, args);
    });
    client.On("leaderboard_win", [context](const Json& args) {
        context->OnPush("leaderboard_win", &SocketIoManager::OnLeaderboardWin, args);
    });
    client.On("unlockedGames", [context](const Json& args) { context->OnUnlockedGames(args); });
    client.On("global", [context](const Json& args) { context->OnGlobal(args); });
}

} // namespace Morrowgate::KestroCasino
