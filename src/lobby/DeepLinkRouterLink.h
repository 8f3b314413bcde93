#pragma once
// Where the lobby controller hands the links that opened or woke the app. The deep-link router
// registers itself here once it exists; until then no router is registered and a link is
// dropped with a log line. Main thread only.
#include <string>

#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class DeepLinkRouterLink : public CurrentLink<DeepLinkRouterLink> {
public:
    virtual void SpecializedDeeplinkHandler(const std::string& address) = 0;
};

} // namespace Morrowgate::KestroCasino
