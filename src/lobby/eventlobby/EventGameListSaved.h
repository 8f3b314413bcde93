#pragma once
// EVENT_GAME_LIST_SAVED: an event game list answer was kept. It carries the server's record, so it
// sits with the lobby rather than with the shared events below the server.
#include "framework/events/BaseEvent.h"
#include "server/api/EventGameListAPI.h"

namespace Morrowgate::KestroCasino {

class EventGameListSaved : public Ostrel::Events::BaseEvent {
public:
    using EventGameListResponse = Ostrel::GameHub::GameService::EventGameListAPI::EventGameListResponse;

    explicit EventGameListSaved(EventGameListResponse eventResponse = {})
        : BaseEvent(BrindelEventType::EVENT_GAME_LIST_SAVED), eventResponse(std::move(eventResponse)) {}

    EventGameListResponse eventResponse;
};

} // namespace Morrowgate::KestroCasino
