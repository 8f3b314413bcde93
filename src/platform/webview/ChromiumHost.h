#pragma once
// The web view over one headless Chromium per host, driven over the DevTools pipe: one page
// target per view, attached in flat mode. The browser starts on first use. Every command has a
// time limit; a browser that dies or never starts fails every open view (page gone, a running
// load failed, open evaluations failed) and every later call, with a clear error.
// Threads: main thread only. The pipe's reader thread (BrowserProcess) only queues; every
// callback runs on the main thread from Pump.
#include "platform/webview/BrowserProcess.h"
#include "platform/webview/WebView.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace Platform::WebView {

struct ChromiumSettings {
    BrowserSettings browser;
    std::chrono::milliseconds commandTimeout{10000};
    // From Load to the page's load event.
    std::chrono::milliseconds loadTimeout{30000};
};

class ChromiumHost final : public WebViewHost {
public:
    explicit ChromiumHost(ChromiumSettings settings = {});
    ~ChromiumHost() override;
    ChromiumHost(const ChromiumHost&) = delete;
    ChromiumHost& operator=(const ChromiumHost&) = delete;

    // The process's one host (ended at exit).
    static ChromiumHost& Shared();
    // The settings the shared host is made with; false (and nothing changes) once it is made.
    static bool ConfigureShared(ChromiumSettings settings);

    std::unique_ptr<WebView> CreateView() override;
    void Pump() override;

    // Ends the browser; open views fail as above, later calls fail.
    void Shutdown();
    // Makes the renderer of a view of this host crash, for tests of the page-gone road.
    void CrashPage(WebView& view);
    // Asks the browser how many page targets it holds (-1 when it cannot say), for tests and
    // benchmarks of what closing leaves behind.
    void CountPageTargets(std::function<void(int count)> done);
    // Why the host can no longer serve, or empty.
    const std::string& FailureReason() const;
    // The browser's process id, or -1 before it started and after it ended.
    int BrowserPid() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

// The address as it may be logged: without its query and fragment.
std::string AddressForLog(const std::string& address);

} // namespace Platform::WebView
