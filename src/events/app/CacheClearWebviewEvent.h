#pragma once
// CLEAR_WEBVIEW_CACHE: the web view's cache is to be cleared; resetReason is "automatic" (the server raised its counter) or "manual" (the
// player's clear-cache button), see CacheClearType.
#include <string>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class CacheClearWebviewEvent : public Ostrel::Events::BaseEvent {
public:
    explicit CacheClearWebviewEvent(std::string resetReason) : BaseEvent(BrindelEventType::CLEAR_WEBVIEW_CACHE), resetReason(std::move(resetReason)) {}

    std::string resetReason;
};

} // namespace Morrowgate::KestroCasino
