#pragma once
// RELOAD_LOBBY_AS_GUEST: the lobby starts over and signs in as a guest.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReloadLobbyAsGuestUserEvent : public Ostrel::Events::BaseEvent {
public:
    ReloadLobbyAsGuestUserEvent() : BaseEvent(BrindelEventType::RELOAD_LOBBY_AS_GUEST) {}
};

} // namespace Morrowgate::KestroCasino
