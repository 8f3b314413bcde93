#pragma once
// GDM_GAMES_SET: the catalogue has new game descriptors; launches queued meanwhile may go ahead.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class GamesSetEvent : public Ostrel::Events::BaseEvent {
public:
    GamesSetEvent() : BaseEvent(BrindelEventType::GDM_GAMES_SET) {}
};

} // namespace Morrowgate::KestroCasino
