#pragma once
// FB_LOGIN_SUCCESS: the social log-in succeeded; fbInfo is what the sign-in sends to the game
// hub. It carries the access token: never log it.
#include <utility>

#include "framework/events/BaseEvent.h"
#include "server/api/UserRecords.h"

namespace Morrowgate::KestroCasino {

class FBLoginSuccessEvent : public Ostrel::Events::BaseEvent {
public:
    using FacebookInfo = Ostrel::GameHub::GameService::UserAPI::AuthRequest::FacebookInfo;

    explicit FBLoginSuccessEvent(FacebookInfo fbInfo)
        : BaseEvent(BrindelEventType::FB_LOGIN_SUCCESS), fbInfo(std::move(fbInfo)) {}

    FacebookInfo fbInfo;
};

} // namespace Morrowgate::KestroCasino
