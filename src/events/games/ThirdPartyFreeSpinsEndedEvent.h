#pragma once
// THIRD_PARTY_FREE_SPINS_ENDED: nothing posts or hears it.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ThirdPartyFreeSpinsEndedEvent : public Ostrel::Events::BaseEvent {
public:
    ThirdPartyFreeSpinsEndedEvent() : BaseEvent(BrindelEventType::THIRD_PARTY_FREE_SPINS_ENDED) {}
};

} // namespace Morrowgate::KestroCasino
