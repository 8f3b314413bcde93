/*
 * Combines the settings of the canvas groups that apply to an object. The three queries share one
 * walk from the object up through its parents and differ only in how they fold each group's value;
 * with no enabled group they give 1 or true.
 */
#include "platform/ui/CanvasGroup.h"

#include <cstdio>

#include "platform/engine/GameObject.h"

namespace Platform::UI {
namespace {

template <class F>
void WalkGroups(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
            // walk either.
            if (!g->Enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the inner loop, so other groups on the same object still count.
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1;
    WalkGroups(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::GroupAllowsInteraction(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

std::string CanvasGroup::Describe() const {
    // A group with default values has no effect worth describing and yields an empty text.
    if (alpha >= 1 && interactable && blocksRaycasts) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "group alpha %.2f", alpha);
    std::string out = buf;
    if (!interactable) out += " not interactable";
    if (!blocksRaycasts) out += " no raycasts";
    return out;
}

} // namespace Platform::UI
