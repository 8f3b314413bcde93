#pragma once
// The events that play and stop the popup queue.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

// PLAY_QUEUED_POPUPS: open the queued popups one at a time, after `delay` seconds.
class PlayQueuedPopups : public Ostrel::Events::BaseEvent {
public:
    explicit PlayQueuedPopups(float delay = 0) : BaseEvent(BrindelEventType::PLAY_QUEUED_POPUPS), delay(delay) {}
    float delay;
};

// STOP_QUEUED_POPUPS: stop playing; the queued popups wait for the next PLAY_QUEUED_POPUPS.
class StopQueuedPopups : public Ostrel::Events::BaseEvent {
public:
    StopQueuedPopups() : BaseEvent(BrindelEventType::STOP_QUEUED_POPUPS) {}
};

} // namespace Morrowgate::KestroCasino
