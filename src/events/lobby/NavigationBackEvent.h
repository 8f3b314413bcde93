#pragma once
// NAVIGATION_BACK: the corner button's Back: leave the game or the dialog over the lobby.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class NavigationBackEvent : public Ostrel::Events::BaseEvent {
public:
    NavigationBackEvent() : BaseEvent(CasinoEventType::NAVIGATION_BACK) {}
};

} // namespace Morrowgate::KestroCasino
