#pragma once
// CLEAR_ENGINE_CACHE: the engine's content-bundle cache is to be cleared; resetReason is "automatic" (the server raised its counter) or "manual" (the
// player's clear-cache button), see CacheClearType.
#include <string>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class CacheClearEvent : public Ostrel::Events::BaseEvent {
public:
    explicit CacheClearEvent(std::string resetReason) : BaseEvent(BrindelEventType::CLEAR_ENGINE_CACHE), resetReason(std::move(resetReason)) {}

    std::string resetReason;
};

} // namespace Morrowgate::KestroCasino
