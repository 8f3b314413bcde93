#pragma once
// Scales the game view up by another canvas's scale factor on notched phones, once, at its first
// frame. Main thread only.
#include "platform/engine/Component.h"

namespace Platform::UI {
class CanvasScaler;
}

namespace Morrowgate::KestroCasino {

class IphoneXWebviewScaler : public Platform::Component {
public:
    // Scene-set.
    Platform::UI::CanvasScaler* otherCanvas = nullptr;

    void OnSceneStart() override;
};

} // namespace Morrowgate::KestroCasino
