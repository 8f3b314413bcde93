// The saved event list reaches a listener with the answer it was posted with.
#include <gtest/gtest.h>

#include "framework/events/EventDispatcher.h"
#include "lobby/eventlobby/EventGameListSaved.h"

using namespace Morrowgate::KestroCasino;

namespace {

// Keeps what it heard in an optional, so a listener that was never called stays empty, while "-"
// means it was called with another event type or with an empty list.
struct Listener {
    std::optional<std::string> heardList;
    void On(const Ostrel::Events::IEvent& event) {
        auto* saved = dynamic_cast<const EventGameListSaved*>(&event);
        heardList = saved && !saved->eventResponse.GameLists.empty() ? saved->eventResponse.GameLists[0].Id.value_or("")
                                                                       : "-";
    }
};

TEST(EventGameListSavedTest, CarriesItsAnswerUnderItsKey) {
    Listener listener;
    Ostrel::Events::EventDispatcher::AddListener("EVENT_GAME_LIST_SAVED", {&listener, &Listener::On});
    EventGameListSaved::EventGameListResponse answer;
    answer.GameLists.emplace_back();
    answer.GameLists[0].Id = "event-1";
    // The listener is called before TriggerEvent returns, so it can be removed on the next line
    // and its result read without running a frame.
    Ostrel::Events::EventDispatcher::TriggerEvent(EventGameListSaved(answer));
    Ostrel::Events::EventDispatcher::RemoveListener("EVENT_GAME_LIST_SAVED", {&listener, &Listener::On});
    EXPECT_EQ(listener.heardList, "event-1");
}

} // namespace
