#pragma once
// BOOSTER_EXPIRED_EVENT: the earliest running booster of the profile has ended.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class BoosterExpiredEvent : public Ostrel::Events::BaseEvent {
public:
    BoosterExpiredEvent() : BaseEvent(BrindelEventType::BOOSTER_EXPIRED_EVENT) {}
};

} // namespace Morrowgate::KestroCasino
