#pragma once
// DAILY_SPIN_COMPLETE: the daily-bonus offer after the lobby load is over (shown, refused or failed).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class DailySpinCompleteEvent : public Ostrel::Events::BaseEvent {
public:
    DailySpinCompleteEvent() : BaseEvent(BrindelEventType::DAILY_SPIN_COMPLETE) {}
};

} // namespace Morrowgate::KestroCasino
