/*
 * Sizes and scales a canvas to the current screen. While enabled, each scaler is listed in the
 * UIRuntime of its owner.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/UIRuntime.h"

namespace Platform::UI {

float CanvasScaler::ScaleFactor() const {
    const auto& screen = Owner().Screen();
    // Sizes of 0 or less have no usable ratio or logarithm, so the scale stays 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
    // Blending in log space treats "twice as wide" and "half as tall" alike.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    // A 3840x1080 screen against 1920x1080 gives logs 1 and 0; a match of 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

void CanvasScaler::Apply() {
    float s = ScaleFactor();
    const auto& screen = Owner().Screen();
    auto& t = Object().Transform();
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    t.anchoredPosition = {0, 0};
    t.localScale = {s, s, 1};
    Vec2 wanted{static_cast<float>(screen.width) / s, static_cast<float>(screen.height) / s};
    // What Size() holds beyond sizeDelta is subtracted, so the whole size comes out as wanted. The
    // anchors must be set before this.
    Vec2 parentPart = t.Size() - t.sizeDelta;
    t.sizeDelta = wanted - parentPart;
}

void CanvasScaler::OnEnabled() {
    UIRuntime::For(Owner()).scalers.push_back(this);
    Apply();
}

void CanvasScaler::OnDisabled() {
    if (auto* runtime = UIRuntime::Find(Owner())) std::erase(runtime->scalers, this);
}

} // namespace Platform::UI
