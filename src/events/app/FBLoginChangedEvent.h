#pragma once
// FB_LOGIN_CHANGED: the social network's user logged in or out.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class FBLoginChangedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit FBLoginChangedEvent(bool loggedIn) : BaseEvent(BrindelEventType::FB_LOGIN_CHANGED), loggedIn(loggedIn) {}

    bool loggedIn;
};

} // namespace Morrowgate::KestroCasino
