#pragma once
// REVERT_THEME_IMAGE: the lobby theme is taken back; the pictures that follow theme images show
// their own default again.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class RevertThemeImageEvent : public Ostrel::Events::BaseEvent {
public:
    RevertThemeImageEvent() : BaseEvent(BrindelEventType::REVERT_THEME_IMAGE) {}
};

} // namespace Morrowgate::KestroCasino
