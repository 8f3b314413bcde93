/*
 * Finds the object under a screen point by walking the tree from the engine's roots and carrying
 * the best hit so far along. Visit asks IsTarget whether an object catches rays at all, and only
 * then compares positions; IsTarget judges one object without needing a point. The result is a raw
 * pointer that does not keep the object alive.
 */
#include "platform/ui/Raycaster.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI::Raycaster {
namespace {

bool HasEnabledScrim(const GameObject& object) {
    for (auto* scrim : object.GetComponents<ModalScrim>())
        if (scrim->IsActiveAndEnabled()) return true;
    return false;
}

// The corners are sorted first so that a negative width or height still works: x 10 with width -4
// covers 6 to 10. Points on an edge count as inside.
bool Holds(const Rect& r, Vec2 p) {
    float x0 = std::min(r.x, r.x + r.width), x1 = std::max(r.x, r.x + r.width);
    float y0 = std::min(r.y, r.y + r.height), y1 = std::max(r.y, r.y + r.height);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

struct Best {
    GameObject* object = nullptr;
    int layer = 0;
};

// Depth first in tree order, which is drawing order within a sorting layer: a later hit in the
// same or a higher layer is drawn above the earlier one.
void Visit(GameObject& object, Vec2 point, Best& best) {
    // Returning here skips the whole subtree, whereas an object that is merely no target still has
    // its children visited.
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
    if (IsTarget(object) && (HasEnabledScrim(object) || Holds(object.Transform().WorldRect(), point))) {
        int layer = DrawOrder::SortingLayer(object);
        // After a hit in layer 2, a later one in layer 1 is ignored and a later one in layer 2
        // replaces it.
        if (!best.object || layer >= best.layer) best = {&object, layer};
    }
    for (auto* child : object.Children()) Visit(*child, point, best);
}

} // namespace

bool IsTarget(const GameObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return false;
    if (!CanvasGroup::GroupBlocksRaycasts(object)) return false;
    if (HasEnabledScrim(object)) return true;
    auto graphics = object.GetComponents<Graphic>();
    // Where graphics exist they alone decide; the control check below is not reached.
    if (!graphics.empty())
        return std::any_of(graphics.begin(), graphics.end(),
                           [](const Graphic* g) { return g->raycastTarget && g->IsActiveAndEnabled(); });
    // A control keeps catching rays while switched off; it only stops reacting.
    return object.GetComponent<Selectable>() != nullptr;
}

GameObject* Hit(Engine& engine, Vec2 point) {
    const auto& screen = engine.Screen();
    if (!Holds(Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}, point)) return nullptr;
    Best best;
    for (auto* root : engine.Roots()) Visit(*root, point, best);
    return best.object;
}

Vec2 Centre(const GameObject& object) {
    Rect r = object.Transform().WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace Platform::UI::Raycaster
