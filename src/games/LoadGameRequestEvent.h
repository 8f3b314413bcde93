#pragma once
// LOAD_GAME_REQUEST: launch this game; currentLobby names the lobby or list it came from.
#include <string>

#include "framework/events/BaseEvent.h"
#include "server/records/CoreGameInfo.h"

namespace Morrowgate::KestroCasino {

class LoadGameRequestEvent : public Ostrel::Events::BaseEvent {
public:
    LoadGameRequestEvent(Ostrel::GameHub::CoreGameInfo::Games gameInfo, std::string currentLobby)
        : BaseEvent(CasinoEventType::LOAD_GAME_REQUEST), gameInfo(std::move(gameInfo)), currentLobby(std::move(currentLobby)) {}

    Ostrel::GameHub::CoreGameInfo::Games gameInfo;
    std::string currentLobby;
};

} // namespace Morrowgate::KestroCasino
