#pragma once
// STOP_QUEUED_POPUPS: stop playing; the queued popups wait for the next PLAY_QUEUED_POPUPS.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class StopQueuedPopups : public Ostrel::Events::BaseEvent {
public:
    StopQueuedPopups() : BaseEvent(BrindelEventType::STOP_QUEUED_POPUPS) {}
};

} // namespace Morrowgate::KestroCasino
