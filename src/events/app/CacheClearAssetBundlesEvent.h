#pragma once
// CLEAR_ASSET_BUNDLE_CACHE: the downloaded art is to be dropped and fetched again; resetReason is "automatic" (the server raised its counter) or "manual" (the
// player's clear-cache button), see CacheClearType.
#include <string>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class CacheClearAssetBundlesEvent : public Ostrel::Events::BaseEvent {
public:
    explicit CacheClearAssetBundlesEvent(std::string resetReason) : BaseEvent(BrindelEventType::CLEAR_ASSET_BUNDLE_CACHE), resetReason(std::move(resetReason)) {}

    std::string resetReason;
};

} // namespace Morrowgate::KestroCasino
