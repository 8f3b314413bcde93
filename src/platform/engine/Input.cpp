/*
 * Delivers a tap to the first live tap target of an active object; that target's answer is final,
 * so a refusal is not passed on to a later one.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Engine.h"

namespace Platform::Input {

bool Tap(GameObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return false;
    for (auto& c : object.Components())
        if (auto* target = dynamic_cast<TapTarget*>(c.get()); target && !c->IsDestroying()) return target->OnTap();
    return false;
}

bool TapPath(Engine& engine, const std::string& path) {
    GameObject* object = engine.FindByPath(path);
    return object && Tap(*object);
}

} // namespace Platform::Input
