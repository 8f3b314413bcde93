/*
 * Picks the kind of web view to build, by the argument types and, for whole numbers, by a tweak.
 * The caller owns the result.
 */
#include "framework/webview/WebKit.h"

#include "framework/development/Tweaks.h"
#include "framework/webview/AndroidWebView.h"
#include "framework/webview/WebBrowserWebView.h"

namespace Ostrel::WebKit {

// The tweak is read at each call, so a change affects only views made later. The options are not
// used here.
std::unique_ptr<WebView> WebKit::CreateWebView(int32_t x, int32_t y, int32_t width, int32_t height,
                                               const WebView::Options&) {
    if (Ostrel::Development::MCM::Tweaks::GetBool("ExternalWebView", false)) return std::make_unique<WebBrowserWebView>();
    return std::make_unique<AndroidWebView>(x, y, width, height);
}

// Overload resolution decides between the two: four float arguments land here and give a view that
// loads nothing, whatever the tweak says.
std::unique_ptr<WebView> WebKit::CreateWebView(float x, float y, float width, float height,
                                               const WebView::Options& options) {
    (void)Ostrel::Development::MCM::Tweaks::GetBool("ExternalWebView", false);
    return std::make_unique<WebBrowserWebView>(x, y, width, height, options);
}

} // namespace Ostrel::WebKit
