#pragma once
// A web page shown over the app, and the host that makes them. Two implementations: the headless
// Chromium one (ChromiumHost) and a scripted recorder for unit tests (RecorderHost).
// Threads: main thread only. Every callback runs on the main thread, from the host's Pump (the
// frame loop calls it), never from inside the call that caused it.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Platform::WebView {

// A move-only handle of one subscription; destroying or resetting it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    void Reset() {
        if (auto cancel = std::move(cancel_)) {
            cancel_ = nullptr;
            cancel();
        }
    }
    bool Active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

struct Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Frame&) const = default;
};

struct Rgba {
    int r = 255;
    int g = 255;
    int b = 255;
    double a = 1.0;
    bool operator==(const Rgba&) const = default;
};

// The answer of one script: its value as JSON (undefined becomes null), or an error text.
struct EvaluateResult {
    bool ok = false;
    std::shared_ptr<const nlohmann::json> value; // set when ok
    std::string error;                           // set when not ok
};
using EvaluateCallback = std::function<void(const EvaluateResult&)>;

// The picture of the page as it is drawn now: PNG bytes, or an error text.
struct ScreenshotResult {
    bool ok = false;
    std::string png;
    std::string error;
};
using ScreenshotCallback = std::function<void(const ScreenshotResult&)>;

// Where a script runs. Page: the document's own global scope, shared with the page's scripts.
// App: a scope of the app's own in the main frame, over the same document, where the page's
// scripts cannot reach; only there is the message function defined.
enum class ScriptWorld { Page, App };

struct LoadFailure {
    std::string address; // without its query
    std::string reason;
};

class WebView {
public:
    virtual ~WebView() = default;

    // Starts a new load; exactly one of load finished or load failed follows for it. A load still
    // running fails as replaced.
    virtual void Load(const std::string& address) = 0;
    // Runs at the start of every later document of the main frame, before the page's own scripts.
    virtual void AddDocumentStartScript(const std::string& script, ScriptWorld world = ScriptWorld::Page) = 0;
    // Runs the script in the main frame; a promise is awaited. The callback runs exactly once
    // (unless the view is destroyed first).
    virtual void Evaluate(const std::string& script, EvaluateCallback done, ScriptWorld world = ScriptWorld::Page) = 0;
    // Page messages are taken only from the app's scope of the main frame of a document of a
    // trusted origin ("scheme://host[:port]").
    virtual void TrustOrigin(const std::string& origin) = 0;
    // The callback runs exactly once (unless the view is destroyed first).
    virtual void CaptureScreenshot(ScreenshotCallback done) = 0;

    virtual void SetFrame(const Frame& frame) = 0;
    virtual Frame GetFrame() const = 0;
    // A hidden page is not drawn and an alpha below 1 draws it see-through; the page's own
    // scripts see both on its root element (visibility, opacity).
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual float Alpha() const = 0;
    virtual void SetBackgroundColor(const Rgba& color) = 0;
    virtual Rgba BackgroundColor() const = 0;
    // Empties the browser's cache; a load started afterwards finds it empty.
    virtual void ClearCache() = 0;
    // Closes the page. No callback of this view runs afterwards, an Evaluate's neither; safe to
    // call more than once.
    virtual void Destroy() = 0;
    virtual bool Destroyed() const = 0;

    // The address (without its query) that finished loading.
    virtual Subscription OnLoadFinished(std::function<void(const std::string& address)> callback) = 0;
    virtual Subscription OnLoadFailed(std::function<void(const LoadFailure& failure)> callback) = 0;
    // The text the page posted through its message function.
    virtual Subscription OnMessage(std::function<void(const std::string& message)> callback) = 0;
    // The page is gone (its renderer crashed or the browser ended); the view is unusable after.
    virtual Subscription OnPageGone(std::function<void(const std::string& reason)> callback) = 0;
};

class WebViewHost {
public:
    virtual ~WebViewHost() = default;
    virtual std::unique_ptr<WebView> CreateView() = 0;
    // Delivers what arrived since the last call; the frame loop calls it once a frame.
    virtual void Pump() = 0;
};

// The name of the message function, defined in the app's scope of every document at its start.
inline constexpr const char* kMessageFunction = "kestroPostMessage";

} // namespace Platform::WebView
