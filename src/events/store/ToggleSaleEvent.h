#pragma once
// SET_SALE_STATUS: a sale of the regular store started (true) or ended (false).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ToggleSaleEvent : public Ostrel::Events::BaseEvent {
public:
    explicit ToggleSaleEvent(bool isSale) : BaseEvent(BrindelEventType::SET_SALE_STATUS), isSale(isSale) {}
    bool isSale;
};

} // namespace Morrowgate::KestroCasino
