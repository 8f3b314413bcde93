#pragma once
// The UI layer's per-engine state (input, tweens, layout), kept on a hidden persistent
// object so it lives and dies with its engine. Registers the tween step after the frame hooks
// and the canvas-scaling and layout pass at the end of each frame. Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TweenEngine.h"

namespace Platform {
class Engine;
}

namespace Platform::UI {

class LayoutGroup;
class CanvasScaler;

class UIRuntime final : public Component {
public:
    static constexpr const char* kObjectName = "UIRuntime";

    // The engine's runtime, made on first use.
    static UIRuntime& For(Engine& engine);
    // The engine's runtime when it exists; never makes one (safe while the engine shuts down).
    static UIRuntime* Find(Engine& engine);

    explicit UIRuntime(Engine& engine) : input(engine) {}

    EventSystem input;
    TweenEngine tweens;
    std::vector<LayoutGroup*> layoutGroups;
    std::vector<CanvasScaler*> scalers;

    // Scales the canvases, then lays out every active layout group, parents first.
    void RunLayoutPass();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    int tweenSystem_ = 0;
    int layoutSystem_ = 0;
};

} // namespace Platform::UI
