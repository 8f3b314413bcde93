#pragma once
// The four subscription lists of a web view, shared by both implementations. Main thread only.
// A subscription handle outliving its view unsubscribes from nothing.
#include "platform/ui/Listeners.h"
#include "platform/webview/WebView.h"

#include <memory>

namespace Platform::WebView {

class WebViewEvents {
public:
    struct Lists {
        UI::Listeners<const std::string&> loadFinished;
        UI::Listeners<const LoadFailure&> loadFailed;
        UI::Listeners<const std::string&> message;
        UI::Listeners<const std::string&> pageGone;
    };

    template <class List, class Callback>
    Subscription Subscribe(List Lists::*list, Callback callback) {
        UI::ListenerId id = ((*lists_).*list).Add(std::move(callback));
        std::weak_ptr<Lists> weak = lists_;
        return Subscription([weak, list, id] {
            if (auto lists = weak.lock()) ((*lists).*list).Remove(id);
        });
    }

    // Kept alive by the caller for the time of an invocation, so a callback may destroy the view.
    std::shared_ptr<Lists> Get() const { return lists_; }
    void Clear() { *lists_ = Lists{}; }

private:
    std::shared_ptr<Lists> lists_ = std::make_shared<Lists>();
};

} // namespace Platform::WebView
