#include "games/WebglFrame.h"

#include "platform/engine/RectTransform.h"

#include <cmath>

namespace Morrowgate::KestroCasino {

namespace {

// Halves go to the even neighbour, as the engine's own rounding does.
int32_t Round(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

// A parent without size gives no percentage rather than an infinite one.
float Percent(float part, float whole) { return whole > 0 ? part / whole * 100.0f : 0.0f; }

} // namespace

void WebglFrame::CalculateWebglAndSetFrame(const Platform::RectTransform& container,
                                           const Platform::RectTransform& parent, Ostrel::WebKit::WebView* view) {
    auto size = container.Size();
    auto whole = parent.Size();
    webglDisplayHeight = Percent(size.y, whole.y);
    webglDisplayWidth = Percent(size.x, whole.x);
    if (!view) return;
    view->SetFrame(Round(100 - webglDisplayWidth), Round(100 - webglDisplayHeight), Round(webglDisplayWidth),
                   Round(webglDisplayHeight));
    webViewHiddenWebGL = false;
}

} // namespace Morrowgate::KestroCasino
