#pragma once
// What the pages of one ChromiumHost share: the protocol connection and the maps from the
// browser's session and target ids to the pages. Private to the Chromium web view.
// Threads: main thread only.
#include "platform/webview/ChromiumHost.h"
#include "platform/webview/DevToolsConnection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::WebView {

class ChromiumPage;

struct ChromiumHost::Core : std::enable_shared_from_this<ChromiumHost::Core> {
    explicit Core(ChromiumSettings s);

    ChromiumSettings settings;
    DevToolsConnection connection;
    std::map<std::string, std::weak_ptr<ChromiumPage>> bySession;
    std::map<std::string, std::weak_ptr<ChromiumPage>> byTarget;
    std::vector<std::weak_ptr<ChromiumPage>> pages;
    bool discovering = false;

    void Route(const std::string& sessionId, const std::string& method, const nlohmann::json& params);
    void FailAllPages(const std::string& reason);
    void Pump();
};

} // namespace Platform::WebView
