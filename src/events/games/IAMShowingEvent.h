#pragma once
// IAM_SHOWING: the marketing service shows (true) an in-app message.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class IAMShowingEvent : public Ostrel::Events::BaseEvent {
public:
    explicit IAMShowingEvent(bool isShowing) : BaseEvent(BrindelEventType::IAM_SHOWING), isShowing(isShowing) {}

    bool isShowing;
};

} // namespace Morrowgate::KestroCasino
