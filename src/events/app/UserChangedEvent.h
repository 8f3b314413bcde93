#pragma once
// USER_CHANGED: the profile now belongs to another player (or to the first one).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class UserChangedEvent : public Ostrel::Events::BaseEvent {
public:
    UserChangedEvent() : BaseEvent(BrindelEventType::USER_CHANGED) {}
};

} // namespace Morrowgate::KestroCasino
