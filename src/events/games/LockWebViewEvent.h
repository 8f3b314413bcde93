#pragma once
// LOCK_WEBVIEW: dialogs that follow neither hide nor show the game page.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class LockWebViewEvent : public Ostrel::Events::BaseEvent {
public:
    LockWebViewEvent() : BaseEvent(BrindelEventType::LOCK_WEBVIEW) {}
};

} // namespace Morrowgate::KestroCasino
