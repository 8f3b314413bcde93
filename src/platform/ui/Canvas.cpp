#include "platform/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"

namespace Platform::UI {

namespace DrawOrder {
namespace {

std::vector<const GameObject*> Chain(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->Parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

int RootIndex(const GameObject& root) {
    auto roots = root.Owner().Roots();
    auto it = std::find(roots.begin(), roots.end(), &root);
    return static_cast<int>(it - roots.begin());
}

} // namespace

int SortingLayer(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && (canvas->overrideSorting || !o->Parent()))
            return canvas->sortingOrder;
    return 0;
}

bool IsAbove(const GameObject& a, const GameObject& b) {
    if (&a == &b) return false;
    int la = SortingLayer(a), lb = SortingLayer(b);
    if (la != lb) return la > lb;
    auto ca = Chain(a), cb = Chain(b);
    if (ca.front() != cb.front()) return RootIndex(*ca.front()) > RootIndex(*cb.front());
    size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size()) return false; // a is an ancestor of b: drawn first
    if (i == cb.size()) return true;  // a is a descendant of b
    return ca[i]->SiblingIndex() > cb[i]->SiblingIndex();
}

} // namespace DrawOrder
} // namespace Platform::UI
