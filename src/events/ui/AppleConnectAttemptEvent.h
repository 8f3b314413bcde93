#pragma once
// APPLE_AUTH_ATTEMPT: the title dialog asks for an Apple sign-in with the service's answer (user id, name, e-mail, identity token).
#include <utility>

#include "framework/events/BaseEvent.h"
#include "platform/sdk/AppleSignIn.h"

namespace Morrowgate::KestroCasino {

class AppleConnectAttemptEvent : public Ostrel::Events::BaseEvent {
public:
    explicit AppleConnectAttemptEvent(Platform::Sdk::AppleSignInAnswer callbackArgs) : BaseEvent(BrindelEventType::APPLE_AUTH_ATTEMPT), callbackArgs(std::move(callbackArgs)) {}

    Platform::Sdk::AppleSignInAnswer callbackArgs;
};

} // namespace Morrowgate::KestroCasino
