#pragma once
// VIP_DEEPLINK: a link asks for the VIP loyalty dialog.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class VIPDeeplink : public Ostrel::Events::BaseEvent {
public:
    VIPDeeplink() : BaseEvent(CasinoEventType::VIP_DEEPLINK) {}
};

} // namespace Morrowgate::KestroCasino
