#pragma once
// A column of a sub-lobby's strip that stacks two square game buttons. Main thread only.
#include <string>

#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class SquareGameButtonColumn : public Platform::Component {
public:
    std::string squareButtonTemplate;
    Platform::GameObject* topGame = nullptr;
    Platform::GameObject* bottomGame = nullptr;
    int validGames = 0;

    void Init(const GameDataManager::MachineRef& machine, const std::string& currentLobby);
    // Replaces `temp` with a new square button of the machine; null when none could be made.
    Platform::GameObject* ReplaceGame(const GameDataManager::MachineRef& machine, Platform::GameObject* temp,
                                      const std::string& currentLobby);
};

} // namespace Morrowgate::KestroCasino
