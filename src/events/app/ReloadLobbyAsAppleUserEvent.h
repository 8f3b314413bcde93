#pragma once
// RELOAD_LOBBY_AS_APPLE_USER: the lobby starts over and signs in with Apple.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReloadLobbyAsAppleUserEvent : public Ostrel::Events::BaseEvent {
public:
    ReloadLobbyAsAppleUserEvent() : BaseEvent(BrindelEventType::RELOAD_LOBBY_AS_APPLE_USER) {}
};

} // namespace Morrowgate::KestroCasino
