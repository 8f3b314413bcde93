#pragma once
// UNLOCK_WEBVIEW: clears every lock of the game page at once.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class UnlockWebViewEvent : public Ostrel::Events::BaseEvent {
public:
    UnlockWebViewEvent() : BaseEvent(BrindelEventType::UNLOCK_WEBVIEW) {}
};

} // namespace Morrowgate::KestroCasino
