#pragma once
// RESET_NAV_HOME_BUTTON_STACK: the corner button forgets its states and starts over.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ResetNavButtonWidgetStack : public Ostrel::Events::BaseEvent {
public:
    ResetNavButtonWidgetStack() : BaseEvent(CasinoEventType::RESET_NAV_HOME_BUTTON_STACK) {}
};

} // namespace Morrowgate::KestroCasino
