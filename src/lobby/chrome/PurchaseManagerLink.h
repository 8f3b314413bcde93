#pragma once
// What the lobby's buy buttons need of the purchase flow: whether the platform purchase service
// is ready. The purchase manager registers itself here once it exists; until then none is
// registered and a buy tap only animates. The store popup itself opens through the store
// manager's link. Main thread only.
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class PurchaseManagerLink : public CurrentLink<PurchaseManagerLink> {
public:
    // True once the platform purchase service is ready.
    virtual bool purchaseManagerInitialized() const = 0;
};

} // namespace Morrowgate::KestroCasino
