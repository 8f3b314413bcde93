#pragma once
// NAV_CHANGED: the server changed the game lists or the navigation; the catalogue reloads the navigation.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class SocketMsgGameListChangeEvent : public Ostrel::Events::BaseEvent {
public:
    SocketMsgGameListChangeEvent() : BaseEvent(BrindelEventType::NAV_CHANGED) {}
};

} // namespace Morrowgate::KestroCasino
