#pragma once
// RIGHT_BAR_OPEN: the right bar opened (true) or closed; nothing posts it yet.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class RightBarOpenEvent : public Ostrel::Events::BaseEvent {
public:
    explicit RightBarOpenEvent(bool isOpen) : BaseEvent(BrindelEventType::RIGHT_BAR_OPEN), isOpen(isOpen) {}

    bool isOpen;
};

} // namespace Morrowgate::KestroCasino
