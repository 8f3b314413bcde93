#pragma once
// Where the lobby controller hands the links that opened or woke the app, and the news ticker
// the action text of a tapped headline. The deep-link router registers itself here once it
// exists; until then no router is registered and a link or payload is dropped with a log line.
// Both come from outside the app, so the router checks them alike. Main thread only.
#include <string>

#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class DeepLinkRouterLink : public CurrentLink<DeepLinkRouterLink> {
public:
    virtual void SpecializedDeeplinkHandler(const std::string& address) = 0;
    // A payload's JSON text as it stands (a news item's action).
    virtual void HandlePayloadDirect(const std::string& payload) = 0;
};

} // namespace Morrowgate::KestroCasino
