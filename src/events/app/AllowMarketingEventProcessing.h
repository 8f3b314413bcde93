#pragma once
// MARKETING_EVENTS_ALLOWED: deep links and marketing payloads may run (true) or must wait (false).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class AllowMarketingEventProcessing : public Ostrel::Events::BaseEvent {
public:
    explicit AllowMarketingEventProcessing(bool allowProcessing)
        : BaseEvent(BrindelEventType::MARKETING_EVENTS_ALLOWED), allowProcessing(allowProcessing) {}

    bool allowProcessing;
};

} // namespace Morrowgate::KestroCasino
