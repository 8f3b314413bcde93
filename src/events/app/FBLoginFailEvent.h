#pragma once
// FB_LOGIN_FAIL: a social log-in was cancelled or failed, with the SDK's error text.
#include <string>
#include <utility>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class FBLoginFailEvent : public Ostrel::Events::BaseEvent {
public:
    FBLoginFailEvent(bool cancelled, std::string errorMsg) : BaseEvent(BrindelEventType::FB_LOGIN_FAIL), cancelled(cancelled), errorMsg(std::move(errorMsg)) {}

    bool cancelled;
    std::string errorMsg;
};

} // namespace Morrowgate::KestroCasino
