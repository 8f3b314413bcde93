/*
 * Forwards the framework's web view calls to one native view, which is made in the constructor and
 * held through webViewHandle. That handle is also the object's state: while it is set the calls go
 * through, and once Destroy has emptied it CheckHandle throws.
 */
#include "framework/webview/AndroidWebView.h"

#include "framework/exceptions/Exceptions.h"

namespace Ostrel::WebKit {

AndroidWebView::AndroidWebView(int32_t x, int32_t y, int32_t width, int32_t height)
    : webViewHandle(NativeWebView::createWebView(x, y, width, height)) {}

// Ends the native view if the owner did not call Destroy; after an earlier Destroy this does
// nothing.
AndroidWebView::~AndroidWebView() { Destroy(); }

void AndroidWebView::CheckHandle() const {
    if (!webViewHandle) throw Ostrel::Exceptions::InvalidOperationException("Invalid usage of WebView, already destroyed.");
}

void AndroidWebView::SetFrame(int32_t, int32_t, int32_t, int32_t) {
    // The native view keeps the rectangle it was made with.
    CheckHandle();
}

void AndroidWebView::SetVisibility(bool isVisible) {
    CheckHandle();
    NativeWebView::setVisibility(webViewHandle, isVisible);
}

// The second argument is not used. The result is a default one, so it says nothing about whether
// the page has loaded.
WebView::LoadResult AndroidWebView::LoadUrl(const std::string& url, const std::string&) {
    CheckHandle();
    NativeWebView::loadUrl(webViewHandle, url);
    return LoadResult{};
}

void AndroidWebView::ExecuteJS(const std::string& script) {
    CheckHandle();
    NativeWebView::executeJS(webViewHandle, script);
}

void AndroidWebView::Destroy() {
    if (!webViewHandle) return;
    // The view is ended explicitly because the handle is a shared pointer: resetting it alone
    // would leave the view alive while another copy exists.
    NativeWebView::destroyWebView(webViewHandle);
    webViewHandle.reset();
}

} // namespace Ostrel::WebKit
