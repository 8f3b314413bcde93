#pragma once
// LOYALTY_TIERS_CHANGED: the server changed the loyalty tiers.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class LoyaltyTiersChangedEvent : public Ostrel::Events::BaseEvent {
public:
    LoyaltyTiersChangedEvent() : BaseEvent(BrindelEventType::LOYALTY_TIERS_CHANGED) {}
};

} // namespace Morrowgate::KestroCasino
