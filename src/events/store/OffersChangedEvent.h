#pragma once
// OFFERS_CHANGED: the server changed the offers; the store reloads its catalogue.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class OffersChangedEvent : public Ostrel::Events::BaseEvent {
public:
    OffersChangedEvent() : BaseEvent(BrindelEventType::OFFERS_CHANGED) {}
};

} // namespace Morrowgate::KestroCasino
