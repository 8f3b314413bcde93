#pragma once
// The lobby's top bar; its scrim dims it while the VIP dialog sets itself up. Main thread only.
#include "platform/engine/Component.h"

namespace Platform {
class GameObject;
}

class TopBarManager : public Platform::Component {
public:
    Platform::GameObject* scrim = nullptr;

    void ScrimTopBar(bool scrimOn);
};
