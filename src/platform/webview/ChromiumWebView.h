/*
 * Passes the interface's calls to one shared page object, which also holds the state: frame,
 * visibility, alpha and background are read back from it, so the view has no copy that could
 * drift. Events are handed out as Subscription handles. Since the page is held by shared_ptr, the
 * object may outlive this view for other holders.
 */
#pragma once
// The WebView of one Chromium page: the interface's calls over a ChromiumPage. Destroying it
// closes the page. Threads: main thread only.
#include "platform/webview/ChromiumPage.h"
#include "platform/webview/WebView.h"

#include <memory>

namespace Platform::WebView {

class ChromiumWebView final : public WebView {
public:
    // The page must not be null; the destructor and the inline calls use it unchecked.
    explicit ChromiumWebView(std::shared_ptr<ChromiumPage> page) : page_(std::move(page)) {}
    // After an explicit Destroy() this is a second call on the same page, so the page's Destroy
    // has to bear repeating.
    ~ChromiumWebView() override { page_->Destroy(); }

    void Load(const std::string& address) override;
    void AddDocumentStartScript(const std::string& script, ScriptWorld world) override;
    void Evaluate(const std::string& script, EvaluateCallback done, ScriptWorld world) override;
    void TrustOrigin(const std::string& origin) override { page_->Trust(origin); }
    void CaptureScreenshot(ScreenshotCallback done) override;

    void SetFrame(const Frame& frame) override { page_->SetFrame(frame); }
    Frame GetFrame() const override { return page_->frame; }
    // SetAppearance takes both values, so the present alpha goes along: hiding a page at alpha 0.5
    // calls SetAppearance(false, 0.5).
    void SetVisible(bool visible) override { page_->SetAppearance(visible, page_->alpha); }
    bool Visible() const override { return page_->visible; }
    void SetAlpha(float alpha) override;
    float Alpha() const override { return page_->alpha; }
    void SetBackgroundColor(const Rgba& color) override { page_->SetBackground(color); }
    Rgba BackgroundColor() const override { return page_->background; }
    void ClearCache() override { page_->ClearCache(); }
    void Destroy() override { page_->Destroy(); }
    bool Destroyed() const override { return page_->Destroyed(); }

    Subscription OnLoadFinished(std::function<void(const std::string&)> callback) override;
    Subscription OnLoadFailed(std::function<void(const LoadFailure&)> callback) override;
    Subscription OnMessage(std::function<void(const std::string&)> callback) override;
    Subscription OnPageGone(std::function<void(const std::string&)> callback) override;

    const std::shared_ptr<ChromiumPage>& Page() const { return page_; }

private:
    std::shared_ptr<ChromiumPage> page_;
};

} // namespace Platform::WebView
