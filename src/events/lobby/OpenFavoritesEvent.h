#pragma once
// OPEN_FAVORITES: the favourites button asks for the favourites sub-lobby.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class OpenFavoritesEvent : public Ostrel::Events::BaseEvent {
public:
    OpenFavoritesEvent() : BaseEvent(CasinoEventType::OPEN_FAVORITES) {}
};

} // namespace Morrowgate::KestroCasino
