#pragma once
// PUSH_DISPLAY_BANK_KNOWN_VALUE: chips already credited to the profile that the display holds
// back until the feature that awarded them releases them.
#include <cstdint>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class PushKnownValueHiddenDisplayBank : public Ostrel::Events::BaseEvent {
public:
    explicit PushKnownValueHiddenDisplayBank(int64_t bankedCoins)
        : BaseEvent(BrindelEventType::PUSH_DISPLAY_BANK_KNOWN_VALUE), bankedCoins(bankedCoins) {}

    int64_t bankedCoins;
};

} // namespace Morrowgate::KestroCasino
