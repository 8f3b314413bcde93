#pragma once
// WEBVIEW_OPENED: a game page was opened; the corner button switches to Back.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class WebviewOpenedEvent : public Ostrel::Events::BaseEvent {
public:
    WebviewOpenedEvent() : BaseEvent(CasinoEventType::WEBVIEW_OPENED) {}
};

} // namespace Morrowgate::KestroCasino
