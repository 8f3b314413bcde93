#pragma once
// Decides whether the Apple sign-in buttons may show. Apple sign-in has no support on this
// platform, so they never do. A scene component on the title dialog. Main thread only.
#include <cstdint>

#include "platform/engine/Component.h"

namespace Platform {
class GameObject;
}

namespace Morrowgate::KestroCasino {

class SIWA_Disabler : public Platform::Component {
public:
    int32_t minSupportedOS = 13;
    bool isSupported = false;

    // Shows the object when supported, hides it otherwise; null: nothing.
    void SetVisibility(Platform::GameObject* object) const;
    bool IsVersionSupported() const { return false; }

protected:
    void OnCreated() override { isSupported = false; }
};

} // namespace Morrowgate::KestroCasino
