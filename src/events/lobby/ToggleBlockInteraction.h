#pragma once
// BLOCK_INTERACTION: switches the top bar's buy button off (blocked) or on again; `source`
// names who asks.
#include <string>
#include <utility>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ToggleBlockInteraction : public Ostrel::Events::BaseEvent {
public:
    ToggleBlockInteraction(bool blocked, std::string source)
        : BaseEvent(BrindelEventType::BLOCK_INTERACTION), blocked(blocked), source(std::move(source)) {}
    bool blocked;
    std::string source;
};

} // namespace Morrowgate::KestroCasino
