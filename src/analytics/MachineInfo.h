#pragma once
// The running machine as reports read it. The machine session implements it and registers
// itself; until one is registered no machine runs. Main thread only.
#include <string>

namespace Morrowgate::KestroCasino {

class MachineInfo {
public:
    virtual ~MachineInfo() = default;

    // The registered session, or null.
    static MachineInfo* Instance() { return Slot(); }
    // Not owned; null unregisters.
    static void Register(MachineInfo* info) { Slot() = info; }

    // The running game's name; "" in the lobby.
    virtual std::string activeMachine() const = 0;

    // Where the player is: the running game's name, or "lobby" when no game runs.
    static std::string PlayLocation() {
        const std::string name = Instance() ? Instance()->activeMachine() : std::string();
        return name.empty() ? "lobby" : name;
    }

private:
    static MachineInfo*& Slot() {
        static MachineInfo* registered = nullptr;
        return registered;
    }
};

} // namespace Morrowgate::KestroCasino
