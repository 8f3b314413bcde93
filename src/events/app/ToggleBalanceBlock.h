#pragma once
// BALANCE_UPDATES_BLOCKED: blocked false applies one display update at once; stayLocked alone
// decides whether updates stay held afterwards; source only names who asked.
#include <string>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ToggleBalanceBlock : public Ostrel::Events::BaseEvent {
public:
    ToggleBalanceBlock(bool blocked, std::string source, bool stayLocked)
        : BaseEvent(BrindelEventType::BALANCE_UPDATES_BLOCKED), blocked(blocked), source(std::move(source)),
          stayLocked(stayLocked) {}

    bool blocked;
    std::string source;
    bool stayLocked;
};

} // namespace Morrowgate::KestroCasino
