#pragma once
// NAVIGATION_HOME: back to the main lobby (the corner button's Home, a reload as a new user).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class NavigationHomeEvent : public Ostrel::Events::BaseEvent {
public:
    NavigationHomeEvent() : BaseEvent(CasinoEventType::NAVIGATION_HOME) {}
};

} // namespace Morrowgate::KestroCasino
