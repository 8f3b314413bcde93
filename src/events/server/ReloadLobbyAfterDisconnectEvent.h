#pragma once
// RELOAD_LOBBY_AFTER_DISCONNECT: the lobby signs in again after the socket was replaced while
// the app came back from the background.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReloadLobbyAfterDisconnectEvent : public Ostrel::Events::BaseEvent {
public:
    ReloadLobbyAfterDisconnectEvent() : BaseEvent(BrindelEventType::RELOAD_LOBBY_AFTER_DISCONNECT) {}
};

} // namespace Morrowgate::KestroCasino
