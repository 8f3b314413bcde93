#pragma once
// Holds a list of actions and takes the pointer presses on its object without running them, so
// a press there reaches no handler above it. Main thread only.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Morrowgate::KestroCasino {

class PointerDownHandler : public Platform::Component, public Platform::UI::PointerPressHandler {
public:
    std::vector<std::function<void()>> methods;

    void OnPointerDown(const Platform::UI::PointerEventData&) override {}
    void OnPointerUp(const Platform::UI::PointerEventData&) override {}
};

} // namespace Morrowgate::KestroCasino
