#pragma once
// USER_PROFILE_PIC_LOADED: the profile picture download ended; success tells whether a picture came.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class UserProfilePicLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit UserProfilePicLoadedEvent(bool success) : BaseEvent(BrindelEventType::USER_PROFILE_PIC_LOADED), success(success) {}

    bool success;
};

} // namespace Morrowgate::KestroCasino
