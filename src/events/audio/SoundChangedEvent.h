#pragma once
// SOUND_CHANGED: the player's sound was switched on or off; the running game page follows it.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class SoundChangedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit SoundChangedEvent(bool mute = false) : BaseEvent(BrindelEventType::SOUND_CHANGED), isMute(mute) {}

    bool isMute;
};

} // namespace Morrowgate::KestroCasino
