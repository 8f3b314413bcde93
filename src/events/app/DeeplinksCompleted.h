#pragma once
// DEEPLINKS_COMPLETE: the link router has no payload left to run.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class DeeplinksCompleted : public Ostrel::Events::BaseEvent {
public:
    DeeplinksCompleted() : BaseEvent(BrindelEventType::DEEPLINKS_COMPLETE) {}
};

} // namespace Morrowgate::KestroCasino
