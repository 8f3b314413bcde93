#pragma once
// POP_DISPLAY_BANK_KNOWN_VALUE: a feature's animation or popup ended; its banked chips may show.
#include <cstdint>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class PopKnownValueHiddenDisplayBank : public Ostrel::Events::BaseEvent {
public:
    explicit PopKnownValueHiddenDisplayBank(int64_t releasedCoins)
        : BaseEvent(BrindelEventType::POP_DISPLAY_BANK_KNOWN_VALUE), releasedCoins(releasedCoins) {}

    int64_t releasedCoins;
};

} // namespace Morrowgate::KestroCasino
