#pragma once
// Makes the framework web view for a screen rectangle. Threads: main thread only.
#include "framework/webview/WebView.h"

#include <memory>

namespace Ostrel::WebKit {

class WebKit {
public:
    // A native view unless the developer tweak "ExternalWebView" is on.
    static std::unique_ptr<WebView> CreateWebView(int32_t x, int32_t y, int32_t width, int32_t height,
                                                  const WebView::Options& options);
    // Always the do-nothing view (the tweak is read all the same).
    static std::unique_ptr<WebView> CreateWebView(float x, float y, float width, float height,
                                                  const WebView::Options& options);
};

} // namespace Ostrel::WebKit
