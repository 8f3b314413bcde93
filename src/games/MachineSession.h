#pragma once
// The machine session as the web game host reaches it: it records each launched machine, reads
// the page's message batches and names the running provider. The session registers itself;
// until one is registered launches are recorded nowhere and batches are dropped (logged once).
// Main thread only.
#include <map>
#include <string>

#include "server/records/CoreGameInfo.h"

namespace Morrowgate::KestroCasino {

class MachineSession {
public:
    virtual ~MachineSession() = default;

    // The registered session, or null.
    static MachineSession* Instance() { return Slot(); }
    // Not owned; null unregisters.
    static void Register(MachineSession* session) { Slot() = session; }

    virtual void SetActiveMachineData(const Ostrel::GameHub::CoreGameInfo::Games& gameInfo) = 0;
    // The page's batch as key/value pairs; the batch text is under "data".
    virtual void ProcessWebviewEvent(const std::map<std::string, std::string>& args) = 0;
    // The provider code of the running machine ("" when none runs).
    virtual std::string GetActiveMachineProvider() const = 0;

private:
    static MachineSession*& Slot() {
        static MachineSession* registered = nullptr;
        return registered;
    }
};

} // namespace Morrowgate::KestroCasino
