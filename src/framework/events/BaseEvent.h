#pragma once
// The base of every event class: the constructor of a concrete event sets the key, and the
// payload is the concrete class's own public fields.
#include <string>
#include <string_view>

#include "framework/events/BrindelEventType.h"
#include "framework/events/CasinoEventType.h"
#include "framework/events/IEvent.h"

namespace Ostrel::Events {

class BaseEvent : public IEvent {
public:
    explicit BaseEvent(std::string_view key) : type(key) {}
    explicit BaseEvent(Morrowgate::KestroCasino::BrindelEventType key) : type(ToString(key)) {}
    explicit BaseEvent(CasinoEventType key) : type(ToString(key)) {}

    const std::string& GetEventType() const override { return type; }

    std::string type;
};

} // namespace Ostrel::Events
