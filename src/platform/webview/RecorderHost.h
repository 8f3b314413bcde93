#pragma once
// A scripted web view host for unit tests of the layers above: it records what each view was
// asked (loads, document-start scripts, evaluations, frame, visibility, alpha, colour, cache
// clears) and lets the test decide the answers: how loads end, what a script returns, which page
// messages arrive, when the page is gone.
// Threads: main thread only. Like the real host, nothing is called back from inside a call:
// answers are delivered by Pump.
#include "platform/webview/WebView.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::WebView {

class RecorderView;

class RecorderHost final : public WebViewHost {
public:
    std::unique_ptr<WebView> CreateView() override;
    void Pump() override;

    // The views alive now, oldest first (Destroy marks one; deleting it takes it out).
    const std::vector<RecorderView*>& Views() const { return views_; }
    RecorderView* LastView() const { return views_.empty() ? nullptr : views_.back(); }


private:
    friend class RecorderView;
    std::vector<RecorderView*> views_;
    std::vector<std::function<void()>> due_;
};

class RecorderView final : public WebView {
public:
    ~RecorderView() override;

    // What was asked.
    const std::vector<std::string>& Loads() const { return loads_; }
    const std::vector<std::string>& DocumentStartScripts() const { return startScripts_; }
    const std::vector<std::string>& Evaluations() const { return evaluations_; }
    // The world of each evaluation and of each document-start script, in the same order.
    const std::vector<ScriptWorld>& EvaluationWorlds() const { return evaluationWorlds_; }
    const std::vector<ScriptWorld>& DocumentStartWorlds() const { return startWorlds_; }
    int Screenshots() const { return screenshots_; }
    const std::vector<std::string>& TrustedOrigins() const { return trusted_; }
    int CacheClears() const { return cacheClears_; }

    // Without a scripted answer, an evaluation answers null and a load finishes.
    // Scripted answers, used in order; the next evaluation (or load) takes the first.
    void QueueEvaluateResult(nlohmann::json value);
    void QueueEvaluateError(std::string error);
    // The next screenshot's answer; without one a screenshot fails.
    void QueueScreenshot(ScreenshotResult result) { shots_.push_back(std::move(result)); }
    // The next load fails with this reason instead of finishing.
    void QueueLoadFailure(std::string reason);
    // Holds loads open until FinishPendingLoad / FailPendingLoad.
    void HoldLoads(bool hold) { holdLoads_ = hold; }
    void FinishPendingLoad();
    void FailPendingLoad(const std::string& reason);
    // A message from the page, from its main frame with this origin; refused when the origin is not
    // trusted, as the real view does. Delivered by the next Pump.
    void PostPageMessage(std::string message, std::string origin);
    void EndPage(std::string reason);

    void Load(const std::string& address) override;
    void AddDocumentStartScript(const std::string& script, ScriptWorld world = ScriptWorld::Page) override {
        startScripts_.push_back(script);
        startWorlds_.push_back(world);
    }
    void Evaluate(const std::string& script, EvaluateCallback done, ScriptWorld world = ScriptWorld::Page) override;
    void CaptureScreenshot(ScreenshotCallback done) override;
    void TrustOrigin(const std::string& origin) override { trusted_.push_back(origin); }
    void SetFrame(const Frame& frame) override { frame_ = frame; }
    Frame GetFrame() const override { return frame_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    bool Visible() const override { return visible_; }
    void SetAlpha(float alpha) override { alpha_ = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
    float Alpha() const override { return alpha_; }
    void SetBackgroundColor(const Rgba& color) override { background_ = color; }
    Rgba BackgroundColor() const override { return background_; }
    void ClearCache() override { ++cacheClears_; }
    void Destroy() override;
    bool Destroyed() const override { return destroyed_; }

    Subscription OnLoadFinished(std::function<void(const std::string&)> callback) override;
    Subscription OnLoadFailed(std::function<void(const LoadFailure&)> callback) override;
    Subscription OnMessage(std::function<void(const std::string&)> callback) override;
    Subscription OnPageGone(std::function<void(const std::string&)> callback) override;

private:
    friend class RecorderHost;
    explicit RecorderView(RecorderHost* host);
    void Later(std::function<void()> work);
    void Settle(bool ok, const std::string& reason);

    struct State;
    std::shared_ptr<State> state_;
    RecorderHost* host_;
    std::vector<std::string> loads_, startScripts_, evaluations_, trusted_;
    std::vector<ScriptWorld> evaluationWorlds_, startWorlds_;
    std::deque<EvaluateResult> answers_;
    std::deque<ScreenshotResult> shots_;
    int screenshots_ = 0;
    std::deque<std::string> loadFailures_;
    bool holdLoads_ = false;
    int cacheClears_ = 0;
    Frame frame_;
    bool visible_ = true;
    float alpha_ = 1.0f;
    Rgba background_;
    bool destroyed_ = false;
    std::string gone_;
};

} // namespace Platform::WebView
