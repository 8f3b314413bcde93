#pragma once
// MAIN_LOBBY_MACHINE_ICONS_LOADED: the main lobby row's machine icons are in (true) or must be fetched again (false).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class MainLobbyMachineIconsLoaded : public Ostrel::Events::BaseEvent {
public:
    explicit MainLobbyMachineIconsLoaded(bool areIconsLoaded) : BaseEvent(CasinoEventType::MAIN_LOBBY_MACHINE_ICONS_LOADED), areIconsLoaded(areIconsLoaded) {}

    bool areIconsLoaded;
};

} // namespace Morrowgate::KestroCasino
