#pragma once
// The lobby tabs' fit for notched phones: when the object is made on such a phone it shrinks to
// `newScale` and moves itself, the persistent background and the game scroll view right, clear
// of the notch. Elsewhere it does nothing. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"

class iphonexTabScaler : public Platform::Component {
public:
    // Added to the object's own x on top of newLeftPosOffset.
    static constexpr float OWN_EXTRA_OFFSET = 16;
    // Added to the game scroll view's x on top of newLeftPosOffset.
    static constexpr float SCROLL_VIEW_EXTRA_OFFSET = 6;

    float newScale = 0.54f;
    float newLeftPosOffset = 36;
    Platform::Weak<Platform::GameObject> persistentBackground;
    Platform::Weak<Platform::GameObject> gameScrollView;

    void AdjustScaleAndPosition();

protected:
    void OnCreated() override;
};
