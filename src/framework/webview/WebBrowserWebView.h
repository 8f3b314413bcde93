#pragma once
// The do-nothing framework web view of builds without a native one. Threads: main thread only.
#include "framework/webview/WebView.h"

namespace Ostrel::WebKit {

class WebBrowserWebView final : public WebView {
public:
    WebBrowserWebView() = default;
    WebBrowserWebView(float, float, float, float, const Options&) {}

    void SetFrame(int32_t, int32_t, int32_t, int32_t) override {}
    void OffsetFrame(int32_t, int32_t) {}
    void SetVisibility(bool) override {}
    LoadResult LoadUrl(const std::string&, const std::string&) override { return LoadResult{}; }
    void ExecuteJS(const std::string&) override {}
    void Destroy() override {}
};

} // namespace Ostrel::WebKit
