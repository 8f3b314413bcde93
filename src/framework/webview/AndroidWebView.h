#pragma once
// The framework web view over a native view. Every call after Destroy is a programming fault;
// Destroy itself may come any number of times. Threads: main thread only.
#include "framework/webview/NativeWebView.h"
#include "framework/webview/WebView.h"

namespace Ostrel::WebKit {

class AndroidWebView final : public WebView {
public:
    AndroidWebView(int32_t x, int32_t y, int32_t width, int32_t height);
    ~AndroidWebView() override;

    void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetVisibility(bool isVisible) override;
    LoadResult LoadUrl(const std::string& url, const std::string& provider) override;
    void ExecuteJS(const std::string& script) override;
    void Destroy() override;

    // None after Destroy.
    NativeWebView::Handle webViewHandle;

private:
    void CheckHandle() const;
};

} // namespace Ostrel::WebKit
