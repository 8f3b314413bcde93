/*
 * Fills a column of two slots, one Init call at a time. The first machine that yields a button
 * takes the top, the next one the bottom, and later calls change nothing. The count rises only on
 * success, so a machine that fails leaves its slot to the next.
 */
#include "lobby/sublobby/SquareGameButtonColumn.h"

#include "lobby/sublobby/GameButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Morrowgate::KestroCasino {

void SquareGameButtonColumn::Init(const GameDataManager::MachineRef& machine, const std::string& currentLobby) {
    if (validGames == 0) {
        topGame = ReplaceGame(machine, topGame, currentLobby);
        if (topGame) {
            // The column takes its object name from the top game alone.
            if (machine) NameAfter(Object(), machine->GameId.value_or(""));
            topGame->SetAsFirstSibling();
            validGames = 1;
        }
    } else if (validGames == 1) {
        bottomGame = ReplaceGame(machine, bottomGame, currentLobby);
        if (bottomGame) {
            bottomGame->SetAsLastSibling();
            validGames = 2;
        }
    }
}

Platform::GameObject* SquareGameButtonColumn::ReplaceGame(const GameDataManager::MachineRef& machine,
                                                          Platform::GameObject* temp, const std::string& currentLobby) {
    // The old button goes before any check, so on failure the caller stores null rather than a
    // pointer to a destroyed object.
    if (temp) temp->Destroy();
    if (!Owner().HasTemplate(squareButtonTemplate)) return nullptr;
    auto* made = Owner().Instantiate(squareButtonTemplate, &Object());
    auto* game = made ? made->GetComponent<GameButton>() : nullptr;
    if (!game) return nullptr;
    // Square buttons always honour their lock.
    if (!game->Init(machine, true)) return nullptr;
    game->currentLobby = currentLobby;
    return made;
}

} // namespace Morrowgate::KestroCasino
