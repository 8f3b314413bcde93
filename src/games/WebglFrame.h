#pragma once
// The frame of the framework web view of the browser-build game road: the game container's size
// in percent of its parent's, as a rectangle whose far corner is the parent's.
// Threads: main thread only.
#include "framework/webview/WebView.h"

namespace Platform {
class RectTransform;
}

namespace Morrowgate::KestroCasino {

struct WebglFrame {
    float webglDisplayHeight = 0;
    float webglDisplayWidth = 0;
    bool webViewHiddenWebGL = true;

    // Sets the percentages from the container and its parent; when a view exists, gives it the
    // frame (100 - width %, 100 - height %, width %, height %), each rounded to the nearest whole
    // number, and marks it shown.
    void CalculateWebglAndSetFrame(const Platform::RectTransform& container, const Platform::RectTransform& parent,
                                   Ostrel::WebKit::WebView* view);
};

} // namespace Morrowgate::KestroCasino
