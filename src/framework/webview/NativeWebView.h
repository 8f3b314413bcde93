#pragma once
// The framework's native web-view calls, made on the platform web view: one platform view per
// handle. The host is the process's headless browser unless a test sets another.
// Threads: main thread only.
#include "platform/webview/WebView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Ostrel::WebKit {

class NativeWebView {
public:
    using Handle = std::shared_ptr<Platform::WebView::WebView>;

    static Handle createWebView(int32_t x, int32_t y, int32_t width, int32_t height);
    static void loadUrl(const Handle& handle, const std::string& url);
    static void setVisibility(const Handle& handle, bool isVisible);
    static void executeJS(const Handle& handle, const std::string& script);
    static void destroyWebView(const Handle& handle);

    // Null: the process's browser host.
    static void SetHost(Platform::WebView::WebViewHost* host);
};

} // namespace Ostrel::WebKit
