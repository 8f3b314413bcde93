/*
 * Carries the event game list answer inside the event, so listeners can read it from there.
 */
#pragma once
// EVENT_GAME_LIST_SAVED: an event game list answer was kept.
#include "framework/events/BaseEvent.h"
#include "server/api/EventGameListAPI.h"

namespace Morrowgate::KestroCasino {

class EventGameListSaved : public Ostrel::Events::BaseEvent {
public:
    using EventGameListResponse = Ostrel::GameHub::GameService::EventGameListAPI::EventGameListResponse;

    // Without an argument the event holds a default-built response; a temporary is moved in.
    explicit EventGameListSaved(EventGameListResponse eventResponse = {})
        : BaseEvent(BrindelEventType::EVENT_GAME_LIST_SAVED), eventResponse(std::move(eventResponse)) {}

    EventGameListResponse eventResponse;
};

} // namespace Morrowgate::KestroCasino
