#pragma once
// USER_PROFILE_UPDATED: the same player's profile changed without a level rise.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class UserProfileUpdatedEvent : public Ostrel::Events::BaseEvent {
public:
    UserProfileUpdatedEvent() : BaseEvent(BrindelEventType::USER_PROFILE_UPDATED) {}
};

} // namespace Morrowgate::KestroCasino
