#pragma once
// TOGGLE_FORCE_RELOAD_BLOCK: an uninterruptible flow starts (true) or ends (false); the
// session-expired reload waits while the flag is on. One flag for every flow: the first flow to
// post false clears it for all.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ToggleForceReloadDialogBlock : public Ostrel::Events::BaseEvent {
public:
    explicit ToggleForceReloadDialogBlock(bool isForceReloadBlocked)
        : BaseEvent(BrindelEventType::TOGGLE_FORCE_RELOAD_BLOCK), isForceReloadBlocked(isForceReloadBlocked) {}

    bool isForceReloadBlocked;
};

} // namespace Morrowgate::KestroCasino
