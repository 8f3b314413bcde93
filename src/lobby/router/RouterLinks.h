#pragma once
// What the link router needs of areas it does not include: the purchase flow of the store and
// the lobby controller's readiness and game launch. Each owner implements its link and is the
// current one while it lives; with no purchase flow registered, a purchase link is logged and
// dropped; with no lobby link registered, the router asks the lobby controller itself (tests
// register their own). Main thread only.
#include <optional>
#include <string>

#include "server/api/StoreRecords.h"
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class PurchaseFlowLink : public CurrentLink<PurchaseFlowLink> {
public:
    using StoreInfo = Ostrel::GameHub::GameService::StoreAPI::StoreInfo;
    // Starts the purchase of the package with this SKU through the platform's purchase sheet,
    // which asks the player to confirm; the router never confirms a purchase itself.
    virtual void PurchaseItemById(const std::string& sku, const std::string& persistentSale) = 0;
    // The regular (false) or loyalty (true) store of the current catalogue; none before it loaded.
    virtual std::optional<StoreInfo> GetStoreInfo(bool isLoyalty) const = 0;
};

class RouterLobbyLink : public CurrentLink<RouterLobbyLink> {
public:
    // The lobby has been shown to the signed-in player since the last sign-in.
    virtual bool IsLobbyLoaded() const = 0;
    // Launches the game of that name; false when none was launched.
    virtual bool LoadGame(const std::string& gameName) = 0;
};

} // namespace Morrowgate::KestroCasino
