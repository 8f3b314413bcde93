#pragma once
// AUTHHASH_SET: the session hash changed.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class AuthHashSetEvent : public Ostrel::Events::BaseEvent {
public:
    AuthHashSetEvent() : BaseEvent(BrindelEventType::AUTHHASH_SET) {}
};

} // namespace Morrowgate::KestroCasino
