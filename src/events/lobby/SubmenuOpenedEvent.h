#pragma once
// SUBMENU_OPENED: a sub-lobby has opened over the main row.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class SubmenuOpenedEvent : public Ostrel::Events::BaseEvent {
public:
    SubmenuOpenedEvent() : BaseEvent(CasinoEventType::SUBMENU_OPENED) {}
};

} // namespace Morrowgate::KestroCasino
