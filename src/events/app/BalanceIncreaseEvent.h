#pragma once
// BALANCE_INCREASE: a count-up ended on this displayed balance; the game page is told. Exact in
// 64 bits: single precision would round balances above 2^24 chips.
#include <cstdint>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class BalanceIncreaseEvent : public Ostrel::Events::BaseEvent {
public:
    explicit BalanceIncreaseEvent(int64_t newBalance) : BaseEvent(BrindelEventType::BALANCE_INCREASE), newBalance(newBalance) {}

    int64_t newBalance;
};

} // namespace Morrowgate::KestroCasino
