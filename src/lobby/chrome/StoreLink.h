#pragma once
// What the lobby's buy buttons need of the store: whether the purchase flow is ready and a way
// to open the store popup. The store registers itself here once it exists; until then no store
// is registered and a buy tap only animates. Main thread only.
#include <string>

#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class StoreLink : public CurrentLink<StoreLink> {
public:
    // The data the store popup opens with.
    struct OpenRequest {
        std::string BiSource;
        std::string se3;
        int openTab = 0;
    };
    // True once the platform purchase service is ready.
    virtual bool IsPurchaseFlowInitialized() const = 0;
    virtual void OpenStore(const OpenRequest& data) = 0;
};

} // namespace Morrowgate::KestroCasino
