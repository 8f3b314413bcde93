#pragma once
// TRIGGER_COIN_ANIMATION: the chip counter plays its coins-in animation.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class TriggerCoinAnim : public Ostrel::Events::BaseEvent {
public:
    TriggerCoinAnim() : BaseEvent(BrindelEventType::TRIGGER_COIN_ANIMATION) {}
};

} // namespace Morrowgate::KestroCasino
