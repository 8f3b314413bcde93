#pragma once
// The scene object that carries the mediation SDK's notice receiver. While it exists the SDK
// delivers its notices; each frame it passes the engine's real time to the SDK, on which the
// SDK's delays run. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/sdk/AdMediation.h"

namespace Platform::Sdk {

class AdMediationReceiver : public Component {
public:
    explicit AdMediationReceiver(std::shared_ptr<AdMediation> sdk) : sdk_(std::move(sdk)) {}

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    std::shared_ptr<AdMediation> sdk_;
};

} // namespace Platform::Sdk
