#pragma once
// USER_INFO_SET: a profile answer was applied.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class UserInfoSet : public Ostrel::Events::BaseEvent {
public:
    UserInfoSet() : BaseEvent(BrindelEventType::USER_INFO_SET) {}
};

} // namespace Morrowgate::KestroCasino
