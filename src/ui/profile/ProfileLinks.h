#pragma once
// What the profile dialog reads of and asks of areas above the dialogs, without including them:
// the store's opening, the loyalty controller's last answer and the lobby's avatar table. Each
// owner implements its link and is the current one while it lives. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Sprite.h"
#include "server/api/LoyaltyAPI.h"
#include "server/connection/SupervisorLinks.h"

class StoreDialogData;

namespace Morrowgate::KestroCasino {

// The store manager: opens the STORE popup with this data.
class StoreManagerLink : public CurrentLink<StoreManagerLink> {
public:
    virtual void OpenStore(std::shared_ptr<StoreDialogData> data) = 0;
};

// The loyalty controller: its last loyalty answer; none before the first.
class LoyaltyControllerLink : public CurrentLink<LoyaltyControllerLink> {
public:
    using LoyaltyResponse = Ostrel::GameHub::GameService::LoyaltyAPI::LoyaltyResponse;
    virtual std::optional<LoyaltyResponse> loyaltyResponse() const = 0;
};

// The lobby's avatar table: avatar address to picture, in table order.
class AvatarTableLink : public CurrentLink<AvatarTableLink> {
public:
    using Entry = std::pair<std::string, Platform::UI::SpritePtr>;
    virtual std::vector<Entry> AvatarTable() const = 0;
};

} // namespace Morrowgate::KestroCasino
