/*
 * Gives each engine one runtime component, found through a small cache or by name among the root
 * objects, and hooks its tween step and layout pass into the engine's frame. The hooks capture the
 * component itself, so they live exactly from OnCreated to OnDestroyed.
 */
#include "platform/ui/UIRuntime.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform::UI {
namespace {
// Remembers one engine's runtime only; asking for another engine scans the roots again and
// replaces the entry.
Weak<UIRuntime> g_cached;
Engine* g_cachedEngine = nullptr;

// A root object has depth 0, its child 1, its grandchild 2.
int Depth(const GameObject& o) {
    int d = 0;
    for (auto* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}
} // namespace

UIRuntime* UIRuntime::Find(Engine& engine) {
    // The engine is compared too, as the cached runtime may belong to another one.
    if (auto* r = g_cached.Get(); r && g_cachedEngine == &engine && !r->IsDestroying()) return r;
    for (auto* root : engine.Roots())
        if (root->Name() == kObjectName)
            if (auto* r = root->GetComponent<UIRuntime>()) {
                g_cached = r;
                g_cachedEngine = &engine;
                return r;
            }
    return nullptr;
}

UIRuntime& UIRuntime::For(Engine& engine) {
    if (auto* r = Find(engine)) return *r;
    GameObject* host = GameObject::Create(kObjectName);
    host->DontDestroyOnLoad();
    auto* runtime = host->AddComponent<UIRuntime>(engine);
    g_cached = runtime;
    g_cachedEngine = &engine;
    return *runtime;
}

void UIRuntime::OnCreated() {
    tweenSystem_ = Owner().AddSystem(SystemPhase::AfterFrameHooks, [this](float dt) {
        tweens.Step(dt, Owner().UnscaledDeltaTime());
    });
    layoutSystem_ = Owner().AddSystem(SystemPhase::EndOfFrame, [this](float) { RunLayoutPass(); });
}

void UIRuntime::OnDestroyed() {
    // Both systems call into this object, so they must be gone before it is.
    Owner().RemoveSystem(tweenSystem_);
    Owner().RemoveSystem(layoutSystem_);
    tweens.KillAll();
}

void UIRuntime::RunLayoutPass() {
    // Runs over a copy, so a scaler may join or leave the list during Apply.
    for (auto* scaler : std::vector(scalers))
        if (scaler->IsActiveAndEnabled()) scaler->Apply();
    std::vector<std::pair<int, LayoutGroup*>> groups;
    groups.reserve(layoutGroups.size());
    for (auto* g : layoutGroups)
        if (g->IsActiveAndEnabled()) groups.emplace_back(Depth(g->Object()), g);
    // Parents first, so a group sees its children's sizes after their own groups have run;
    // ties keep registration order, which keeps the pass deterministic.
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : groups) g->SetLayout();
}

} // namespace Platform::UI
