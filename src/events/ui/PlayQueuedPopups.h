#pragma once
// PLAY_QUEUED_POPUPS: open the queued popups one at a time, after `delay` seconds.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class PlayQueuedPopups : public Ostrel::Events::BaseEvent {
public:
    explicit PlayQueuedPopups(float delay = 0) : BaseEvent(BrindelEventType::PLAY_QUEUED_POPUPS), delay(delay) {}
    float delay;
};

} // namespace Morrowgate::KestroCasino
