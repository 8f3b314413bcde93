#pragma once
// EVENT_GAME_LIST_CHANGE: the server changed the event game lists.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class EventGameListChange : public Ostrel::Events::BaseEvent {
public:
    EventGameListChange() : BaseEvent(BrindelEventType::EVENT_GAME_LIST_CHANGE) {}
};

} // namespace Morrowgate::KestroCasino
