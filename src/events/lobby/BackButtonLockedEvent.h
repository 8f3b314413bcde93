#pragma once
// BACK_BUTTON_LOCKED: the corner button stops taking taps until BACK_BUTTON_UNLOCKED.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class BackButtonLockedEvent : public Ostrel::Events::BaseEvent {
public:
    BackButtonLockedEvent() : BaseEvent(CasinoEventType::BACK_BUTTON_LOCKED) {}
};

} // namespace Morrowgate::KestroCasino
