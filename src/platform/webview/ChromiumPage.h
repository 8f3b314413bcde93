#pragma once
// One page target of the browser and what is known of it: its session, the load in flight and
// how it ends, the documents' execution contexts (to check who calls the message binding and to
// find the app's world), the frame and the appearance. Shared with its commands' replies through
// weak pointers, so a page destroyed meanwhile is simply not called.
// Threads: main thread only.
#include "platform/webview/ChromiumHostCore.h"
#include "platform/webview/PageWorld.h"
#include "platform/webview/WebViewEvents.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Platform::WebView {

class ChromiumPage : public std::enable_shared_from_this<ChromiumPage> {
public:
    using Clock = DevToolsConnection::Clock;
    using Reply = DevToolsConnection::Reply;

    explicit ChromiumPage(std::shared_ptr<ChromiumHost::Core> host);

    // Makes and attaches the target.
    void Create();
    void StartLoad(const std::string& address);
    void AddStartScript(const std::string& script, ScriptWorld world);
    void Evaluate(const std::string& script, ScriptWorld world, EvaluateCallback done);
    void Screenshot(ScreenshotCallback done);
    void SetFrame(const Frame& frame);
    void SetAppearance(bool visible, float alpha);
    void SetBackground(const Rgba& color);
    void ClearCache();
    void Crash();
    void Destroy();
    void Gone(const std::string& reason);
    void OnEvent(const std::string& method, const nlohmann::json& params);
    void CheckDeadline(Clock::time_point now);

    const std::shared_ptr<ChromiumHost::Core>& Host() const { return host_; }
    WebViewEvents& Events() { return events_; }
    bool Destroyed() const { return destroyed_; }
    void Trust(const std::string& origin) { trusted_.insert(origin); }

    Frame frame;
    bool visible = true;
    float alpha = 1.0f;
    Rgba background;

private:
    struct Context {
        std::string frameId;
        std::string origin;
        std::string name;
        bool isDefault = false;
    };
    struct Load {
        bool pending = false;
        int serial = 0;
        std::string address; // for the log and the callbacks
        std::string loaderId;
        bool replied = false;
        std::set<std::string> loadedEarly; // loaders whose load event came before the reply
        std::string httpError;
        Clock::time_point deadline;
    };

    bool Usable() const;
    std::string Unusable() const;
    // Runs now when attached, after attaching otherwise.
    void WhenAttached(std::function<void()> work);
    void Command(const std::string& method, nlohmann::json params, Reply reply = nullptr);
    // A command that a document started later must already know (a binding, a start script):
    // navigations wait for its answer, since the browser may commit a document before a command
    // it has not answered has reached the renderer.
    void SetupCommand(const std::string& method, nlohmann::json params, Reply reply = nullptr);
    void AfterSetup(std::function<void()> work);
    void Attached(const std::string& session);
    void Navigate(const std::string& address, int serial);
    void FinishLoad(bool ok, const std::string& reason);
    void EndLoadAtItsEvent();
    void OnBindingCalled(const nlohmann::json& params);
    void OnResponse(const nlohmann::json& params);
    void OnLifecycle(const nlohmann::json& params);
    // The app's world in the main frame's document, if it has been made.
    std::optional<long long> AppContext() const;
    std::string OriginOfFrame(const std::string& frameId, const Context& fallback) const;
    void FailLater(EvaluateCallback done);

    std::shared_ptr<ChromiumHost::Core> host_;
    WebViewEvents events_;
    PageWorld world_ = PageWorld::MakeRandom();
    std::string targetId_;
    std::string sessionId_;
    bool destroyed_ = false;
    std::string gone_; // why the page is gone, or empty
    std::vector<std::function<void()>> untilAttached_;
    int setupInFlight_ = 0;
    std::vector<std::function<void()>> afterSetup_;
    std::set<std::string> trusted_;
    std::map<long long, Context> contexts_;
    Load load_;
    int loadSerial_ = 0;
    // The registered appearance script of later documents, and a count of changes so that a late
    // registration of an older appearance is taken back.
    std::string appearanceScriptId_;
    int appearanceSerial_ = 0;
};

} // namespace Platform::WebView
