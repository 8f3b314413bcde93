#pragma once
// A looping frame-by-frame picture: while enabled it shows the next of `frames` on the object's
// image every 1 / framesPerSecond seconds, wrapping round; disabling stops it where it is, and
// enabling again goes on from there. Without frames or with no positive rate it does nothing.
// Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"

class PNGSequencer : public Platform::Component {
public:
    std::vector<Platform::UI::SpritePtr> frames;
    int framesPerSecond = 0;
    int currentFrame = 0;
    // Set: the loop ends at its next step.
    bool continuer = false;

    Platform::Routine PlaySequence();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
