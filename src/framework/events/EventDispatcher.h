#pragma once
// The process-wide event bus. Main thread only and without a lock: background work reaches it
// through the root's main-thread queue before it posts. Callbacks run on the poster's thread,
// at once, in registration order, over the key's list as it stood when the trigger began.
#include <string_view>

#include "framework/events/Callback.h"
#include "framework/events/IEvent.h"

namespace Ostrel::Events {

class EventDispatcher {
public:
    EventDispatcher() = delete;

    // Appends the callback under the key (twice added, twice called). A missing callback still
    // creates the key, with no callbacks.
    static void AddListener(std::string_view key, const Callback& callback);
    // Removes the last registration equal to the callback; drops the key once its list is empty.
    static void RemoveListener(std::string_view key, const Callback& callback);
    static bool HasListener(std::string_view key, const Callback& callback);
    // Runs the key's callbacks now. A key without callbacks drops the event silently. An error of
    // a callback stops the rest and passes out to the poster.
    static void TriggerEvent(const IEvent& event);
    static void RemoveAllListeners();
};

} // namespace Ostrel::Events
