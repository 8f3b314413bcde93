#pragma once
// LEFTBAR_CHANGED: the left bar's balance changed.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class LeftBarUpdateEvent : public Ostrel::Events::BaseEvent {
public:
    explicit LeftBarUpdateEvent(float newBalance)
        : BaseEvent(BrindelEventType::LEFTBAR_CHANGED), newBalance(newBalance) {}
    float newBalance;
};

} // namespace Morrowgate::KestroCasino
