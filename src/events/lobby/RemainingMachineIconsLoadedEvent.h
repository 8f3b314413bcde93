#pragma once
// REMAINING_MACHINE_ICONS_LOADED: the remaining machine icons are in (true) or must be fetched again (false).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class RemainingMachineIconsLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit RemainingMachineIconsLoadedEvent(bool areIconsLoaded) : BaseEvent(CasinoEventType::REMAINING_MACHINE_ICONS_LOADED), areIconsLoaded(areIconsLoaded) {}

    bool areIconsLoaded;
};

} // namespace Morrowgate::KestroCasino
