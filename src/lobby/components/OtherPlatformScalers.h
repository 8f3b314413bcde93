#pragma once
// Screen fits that act only on other platforms (a phone's safe area, a browser's window); here
// scenes may hold them and they change nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"

namespace Platform::UI {
class Image;
}

class iPhoneXScaler : public Platform::Component {};

class WebGLScalingHandler : public Platform::Component {
public:
    Platform::Weak<Platform::UI::Image> blueBlackground;
    // The web game host's object.
    Platform::Weak<Platform::GameObject> lobbyButtonsView;
    double originalX = 0;
};
