#pragma once
// SALE_STARTED: a sale started on the server; the store reloads its catalogue.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class SaleStartedEvent : public Ostrel::Events::BaseEvent {
public:
    SaleStartedEvent() : BaseEvent(BrindelEventType::SALE_STARTED) {}
};

} // namespace Morrowgate::KestroCasino
