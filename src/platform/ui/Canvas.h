#pragma once
// Drawing order and modal scrims. Objects are drawn in tree order (parents before children,
// earlier siblings and roots first); a canvas with overrideSorting, or a root canvas, puts its
// subtree in the layer of its sortingOrder, higher layers drawn above lower ones.
#include <string>

#include "platform/engine/Component.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool overrideSorting = false;
};

// Marks an object as a modal scrim: while it is active and enabled it catches every pointer ray
// over the whole screen, so nothing drawn below it can be reached. Dialogs put one behind their
// content.
class ModalScrim : public Component {
public:
    std::string Describe() const override { return "scrim"; }
};

namespace DrawOrder {
// The sorting layer of the object (its nearest sorting canvas, else 0).
int SortingLayer(const GameObject& object);
} // namespace DrawOrder

} // namespace Platform::UI
