#pragma once
// Turns multi-touch off when made, so that only one touch at a time reaches the controls.
// Main thread only.
#include "platform/engine/Component.h"

class InputManager : public Platform::Component {
protected:
    void OnCreated() override;
};
