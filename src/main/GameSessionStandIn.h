#pragma once
// The kestro program's recorder in front of the machine session: it records the launched machine
// and every batch the game page sent (for `game batches`), notes the first ready message of any
// dialect, and hands both on to the machine session. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "games/MachineSession.h"

namespace Kestro {

class GameSessionStandIn final : public Morrowgate::KestroCasino::MachineSession {
public:
    static GameSessionStandIn& Shared();

    void SetActiveMachineData(const Ostrel::GameHub::CoreGameInfo::Games& gameInfo) override;
    void ProcessWebviewEvent(const std::map<std::string, std::string>& args) override;
    std::string GetActiveMachineProvider() const override { return provider_; }

    const std::string& Machine() const { return machine_; }
    bool Ready() const { return ready_; }
    // Batches received since the program started.
    size_t BatchCount() const { return received_; }
    // The batch texts since the last call.
    std::vector<std::string> TakeBatches();

private:
    std::string machine_;
    std::string provider_;
    bool ready_ = false;
    std::vector<std::string> batches_;
    size_t received_ = 0;
};

} // namespace Kestro
