#pragma once
// An event listener: an object and its member function that takes the event. Two callbacks are
// equal when they name the same object and member function.
#include "framework/core/Delegate.h"
#include "framework/events/IEvent.h"

namespace Ostrel::Events {

using Callback = Ostrel::Core::Delegate<void(const IEvent&)>;

} // namespace Ostrel::Events
