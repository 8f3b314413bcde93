#pragma once
// The framework's own small web view: a page at a screen rectangle that loads an address and
// runs scripts. Two kinds: AndroidWebView over the platform web view, and the do-nothing
// WebBrowserWebView. Threads: main thread only.
#include <cstdint>
#include <string>

namespace Ostrel::WebKit {

class WebView {
public:
    struct Options {
        std::string Source; // the address
    };
    struct LoadResult {
        bool IsCompleted = false; // nothing sets it
    };

    virtual ~WebView() = default;
    virtual void SetFrame(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void SetVisibility(bool isVisible) = 0;
    virtual LoadResult LoadUrl(const std::string& url, const std::string& provider) = 0;
    virtual void ExecuteJS(const std::string& script) = 0;
    virtual void Destroy() = 0;
};

} // namespace Ostrel::WebKit
