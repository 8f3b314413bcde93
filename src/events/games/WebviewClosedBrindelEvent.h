#pragma once
// WEBVIEW_BRINDEL_CLOSED: the game page is gone; the machine session resets.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class WebviewClosedBrindelEvent : public Ostrel::Events::BaseEvent {
public:
    WebviewClosedBrindelEvent() : BaseEvent(BrindelEventType::WEBVIEW_BRINDEL_CLOSED) {}
};

} // namespace Morrowgate::KestroCasino
