#pragma once
// WEBVIEW_CLOSED: the game page closed and the corner button should follow.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class WebviewClosedEvent : public Ostrel::Events::BaseEvent {
public:
    WebviewClosedEvent() : BaseEvent(CasinoEventType::WEBVIEW_CLOSED) {}
};

} // namespace Morrowgate::KestroCasino
