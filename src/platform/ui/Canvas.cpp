/*
 * Finds an object's sorting layer by climbing its parents to the first canvas that overrides
 * sorting or sits on a root.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"

namespace Platform::UI {

namespace DrawOrder {
int SortingLayer(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && (canvas->overrideSorting || !o->Parent()))
            return canvas->sortingOrder;
    return 0;
}

} // namespace DrawOrder
} // namespace Platform::UI
