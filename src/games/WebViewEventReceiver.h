#pragma once
// A component of the game container that removes itself at its first frame. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Morrowgate::KestroCasino {

class WebViewEventReceiver : public Platform::Component {
public:
    // Scene-set; read by nothing.
    Platform::Component* scalingScript = nullptr;

    void OnSceneStart() override { Platform::GameObject::Destroy(this); }
    void HandleWebGLResizeEvent() {}
};

} // namespace Morrowgate::KestroCasino
