#pragma once
// INITIAL_MACHINE_ICONS_LOADED: the first machine-icon stage are in (true) or must be fetched again (false).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class InitialMachineIconsLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit InitialMachineIconsLoadedEvent(bool areIconsLoaded) : BaseEvent(CasinoEventType::INITIAL_MACHINE_ICONS_LOADED), areIconsLoaded(areIconsLoaded) {}

    bool areIconsLoaded;
};

} // namespace Morrowgate::KestroCasino
