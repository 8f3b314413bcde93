#pragma once
// The machine session's stand-in in the kestro program until the machine session is built: it
// records the launched machine and every batch the game page sent, and reports the page ready
// (GAME_LOADED) on the first ready message of any provider's dialect. Main thread only.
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
    // The batch texts since the last call.
    std::vector<std::string> TakeBatches();

private:
    std::string machine_;
    std::string provider_;
    bool ready_ = false;
    std::vector<std::string> batches_;
};

} // namespace Kestro
