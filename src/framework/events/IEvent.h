#pragma once
// The event interface of the bus: an event answers its key, the name of one value of
// BrindelEventType or CasinoEventType.
#include <string>

namespace Ostrel::Events {

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual const std::string& GetEventType() const = 0;
};

} // namespace Ostrel::Events
