#pragma once
// FTUE_ASSETS_LOADED: the lobby tutorial's bundles are in (its download always reports true).
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class FTUEAssetsLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit FTUEAssetsLoadedEvent(bool areIconsLoaded)
        : BaseEvent(CasinoEventType::FTUE_ASSETS_LOADED), areIconsLoaded(areIconsLoaded) {}

    bool areIconsLoaded;
};

} // namespace Morrowgate::KestroCasino
