#pragma once
// EDIT_MODE_TOGGLE: the favourites sub-lobby entered (true) or left (false) its edit mode.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ToggleEditMode : public Ostrel::Events::BaseEvent {
public:
    explicit ToggleEditMode(bool isEditModeEnabled)
        : BaseEvent(CasinoEventType::EDIT_MODE_TOGGLE), isEditModeEnabled(isEditModeEnabled) {}

    bool isEditModeEnabled;
};

} // namespace Morrowgate::KestroCasino
