#pragma once
// REMOVE_SALE_NAV_BUTTON: the persistent sale has no offer; its column leaves the main row.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class RemoveSaleNavButton : public Ostrel::Events::BaseEvent {
public:
    RemoveSaleNavButton() : BaseEvent(CasinoEventType::REMOVE_SALE_NAV_BUTTON) {}
};

} // namespace Morrowgate::KestroCasino
