#pragma once
// NEW_SESSION: the app came back after longer than the session threshold.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class NewSessionEvent : public Ostrel::Events::BaseEvent {
public:
    NewSessionEvent() : BaseEvent(BrindelEventType::NEW_SESSION) {}
};

} // namespace Morrowgate::KestroCasino
