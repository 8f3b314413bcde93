#pragma once
// The inner parts of SocketIoManager, shared between the manager (main thread) and the handlers
// it registers on each socket client (the client's thread). Not for use outside the manager.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/net/SocketIoClient.h"
#include "server/socket/SocketIoManager.h"

namespace Morrowgate::KestroCasino {

// What outlives the manager while actions are still queued: the state, the suppress flag and
// the owner, which queued actions reach only on the main thread.
struct SocketIoManager::Shared {
    using State = SocketConnectionState;

    std::atomic<State> state{State::UNCONNECTED};
    std::atomic<bool> suppressNextDisconnectEvent{false};
    SocketIoManager* owner = nullptr; // main thread only; null once the manager is gone

    // A socket moves the state while it is the current one. An older socket may still move it
    // until the current one has done so, never afterwards.
    void SetState(std::uint64_t socketId, State value) {
        std::lock_guard lock(currentMutex);
        if (socketId != currentSocket && currentMoved) return;
        if (socketId == currentSocket) currentMoved = true;
        state.store(value);
    }

    void SetCurrent(std::uint64_t socketId) {
        std::lock_guard lock(currentMutex);
        currentSocket = socketId;
        currentMoved = false;
    }

private:
    std::mutex currentMutex;
    std::uint64_t currentSocket = 0; // 0: none
    bool currentMoved = false;
};

// What a socket's handlers know of their socket.
struct SocketFlags {
    explicit SocketFlags(std::uint64_t id) : Id(id) {}
    const std::uint64_t Id;
    std::atomic<bool> hooked{true};              // false once replaced: nothing of it arrives any more
    std::atomic<bool> closing{false};            // closed while connected: only its disconnect counts
    std::atomic<bool> endedByOtherDevice{false}; // the server ended the session for another device
};

struct SocketIoManager::Socket {
    std::shared_ptr<SocketFlags> flags;
    std::unique_ptr<Platform::Net::SocketIoClient> client;
};

// Registers the manager's handlers on a new socket client.
class SocketIoManager::Handlers {
public:
    static void Attach(Platform::Net::SocketIoClient& client, std::shared_ptr<Shared> shared,
                       std::shared_ptr<SocketFlags> flags);

private:
    struct Context;
};

} // namespace Morrowgate::KestroCasino
