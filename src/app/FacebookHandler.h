#pragma once
// The social-network wrapper as the live connection sees it: signing out. The wrapper itself
// is built with its own issue. Main thread only; the actions run on the main thread.
#include <functional>

#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class FacebookHandler : public SocialNetworkLink {
public:
    using Action = std::function<void()>;

    static FacebookHandler* Instance() { return dynamic_cast<FacebookHandler*>(SocialNetworkLink::Current()); }

    // Signs out and waits for the network to confirm; either action may be missing. Nobody
    // signed in: neither runs.
    virtual void LogoutOfFacebook(Action onSuccess, Action onFail) = 0;

    void LogOutWithoutCallbacks() override { LogoutOfFacebook(nullptr, nullptr); }
};

} // namespace Morrowgate::KestroCasino
