#pragma once
// BALANCE_UPDATED: the profile's coins changed; forceUpdate moves the display even while updates
// are blocked.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class BalanceUpdatedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit BalanceUpdatedEvent(bool forceUpdate) : BaseEvent(CasinoEventType::BALANCE_UPDATED), forceUpdate(forceUpdate) {}

    bool forceUpdate;
};

} // namespace Morrowgate::KestroCasino
