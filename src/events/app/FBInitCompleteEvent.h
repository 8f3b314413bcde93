#pragma once
// FB_INIT_COMPLETE_ATTEMPT: the social network's SDK finished initialising, successfully or not.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class FBInitCompleteEvent : public Ostrel::Events::BaseEvent {
public:
    explicit FBInitCompleteEvent(bool success) : BaseEvent(BrindelEventType::FB_INIT_COMPLETE_ATTEMPT), success(success) {}

    bool success;
};

} // namespace Morrowgate::KestroCasino
