#pragma once
// Shows or hides one scrim object on SWRVE_SCRIM_UPDATE, from its first frame until destroyed.
#include "platform/engine/Component.h"

namespace Ostrel::Events {
class IEvent;
}

class SwrveScrim : public Platform::Component {
public:
    Platform::GameObject* scrim = nullptr;

protected:
    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    void OnScrimUpdate(const Ostrel::Events::IEvent& event);
    bool listening_ = false;
};
