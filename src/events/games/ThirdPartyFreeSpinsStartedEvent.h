#pragma once
// THIRD_PARTY_FREE_SPINS_STARTED: nothing posts or hears it.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ThirdPartyFreeSpinsStartedEvent : public Ostrel::Events::BaseEvent {
public:
    ThirdPartyFreeSpinsStartedEvent() : BaseEvent(BrindelEventType::THIRD_PARTY_FREE_SPINS_STARTED) {}
};

} // namespace Morrowgate::KestroCasino
