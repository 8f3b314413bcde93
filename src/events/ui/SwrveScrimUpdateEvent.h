#pragma once
// SWRVE_SCRIM_UPDATE: shows or hides the marketing scrim.
#include "framework/events/BaseEvent.h"

class SwrveScrimUpdateEvent : public Ostrel::Events::BaseEvent {
public:
    explicit SwrveScrimUpdateEvent(bool scrimActive)
        : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::SWRVE_SCRIM_UPDATE), scrimActive(scrimActive) {}
    bool scrimActive;
};
