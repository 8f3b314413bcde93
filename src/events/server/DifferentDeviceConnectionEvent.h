#pragma once
// DIFFERENT_DEVICE_CONNECTION: the server ended this device's session because the account
// connected from another device.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class DifferentDeviceConnectionEvent : public Ostrel::Events::BaseEvent {
public:
    DifferentDeviceConnectionEvent() : BaseEvent(BrindelEventType::DIFFERENT_DEVICE_CONNECTION) {}
};

} // namespace Morrowgate::KestroCasino
