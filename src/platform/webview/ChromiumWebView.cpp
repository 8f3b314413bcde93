/*
 * Passes the view's calls on to its ChromiumPage, which does the queueing and reports the
 * outcomes, and subscribes callbacks to the page's event lists.
 */
#include "platform/webview/ChromiumWebView.h"

#include <algorithm>
#include <cmath>

namespace Platform::WebView {

void ChromiumWebView::Load(const std::string& address) {
    if (page_->Destroyed()) return;
    page_->StartLoad(address);
}

// The check matters: on a destroyed page the setup command would be counted but not answered.
void ChromiumWebView::AddDocumentStartScript(const std::string& script, ScriptWorld world) {
    if (page_->Destroyed()) return;
    page_->AddStartScript(script, world);
}

void ChromiumWebView::Evaluate(const std::string& script, EvaluateCallback done, ScriptWorld world) {
    page_->Evaluate(script, world, std::move(done));
}

void ChromiumWebView::CaptureScreenshot(ScreenshotCallback done) { page_->Screenshot(std::move(done)); }

// NaN passes through std::clamp and differs even from itself, so it is made opaque first. Other
// values are limited: 1.7 becomes 1 and -0.2 becomes 0.
void ChromiumWebView::SetAlpha(float alpha) {
    if (std::isnan(alpha)) alpha = 1.0f;
    page_->SetAppearance(page_->visible, std::clamp(alpha, 0.0f, 1.0f));
}

Subscription ChromiumWebView::OnLoadFinished(std::function<void(const std::string&)> callback) {
    return page_->Events().Subscribe(&WebViewEvents::Lists::loadFinished, std::move(callback));
}
// Also called when a newer load replaces a pending one.
Subscription ChromiumWebView::OnLoadFailed(std::function<void(const LoadFailure&)> callback) {
    return page_->Events().Subscribe(&WebViewEvents::Lists::loadFailed, std::move(callback));
}
Subscription ChromiumWebView::OnMessage(std::function<void(const std::string&)> callback) {
    return page_->Events().Subscribe(&WebViewEvents::Lists::message, std::move(callback));
}
// Called at most once per page, after a pending load has failed.
Subscription ChromiumWebView::OnPageGone(std::function<void(const std::string&)> callback) {
    return page_->Events().Subscribe(&WebViewEvents::Lists::pageGone, std::move(callback));
}

} // namespace Platform::WebView
