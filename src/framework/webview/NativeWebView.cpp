/*
 * Carries out the static web view calls on platform views that come from a single current host.
 * The host is chosen anew at each creation, so SetHost affects later views and not those already
 * made. The other calls go straight to the view in the handle, which must not be null.
 */
#include "framework/webview/NativeWebView.h"

#include "platform/webview/ChromiumHost.h"

namespace Ostrel::WebKit {

namespace {

// Returns a reference to the pointer itself, so that SetHost can assign through it.
Platform::WebView::WebViewHost*& HostSlot() {
    static Platform::WebView::WebViewHost* host = nullptr;
    return host;
}

Platform::WebView::WebViewHost& Host() {
    if (auto* host = HostSlot()) return *host;
    return Platform::WebView::ChromiumHost::Shared();
}

} // namespace

// Only the pointer is stored, so the host must stay alive until another host or null is set.
void NativeWebView::SetHost(Platform::WebView::WebViewHost* host) { HostSlot() = host; }

NativeWebView::Handle NativeWebView::createWebView(int32_t x, int32_t y, int32_t width, int32_t height) {
    Handle view = Host().CreateView();
    // The frame is a separate step after creation, so the view has its rectangle before the caller
    // receives it.
    view->SetFrame(Platform::WebView::Frame{x, y, width, height});
    return view;
}

void NativeWebView::loadUrl(const Handle& handle, const std::string& url) { handle->Load(url); }

void NativeWebView::setVisibility(const Handle& handle, bool isVisible) { handle->SetVisible(isVisible); }

void NativeWebView::executeJS(const Handle& handle, const std::string& script) { handle->Evaluate(script, nullptr); }

void NativeWebView::destroyWebView(const Handle& handle) { handle->Destroy(); }

} // namespace Ostrel::WebKit
