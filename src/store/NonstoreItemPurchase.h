#pragma once
// NONSTORE_ITEM_PURCHASE: buy this package outside the store page; the purchase manager buys it
// when it hears the event.
#include <functional>

#include "framework/events/BaseEvent.h"
#include "server/api/StoreRecords.h"

namespace Morrowgate::KestroCasino {

// The chip art a purchase shows.
enum class ChipsSkin {
    ChipsRed = 0,
    ChipsBlue = 1,
    ChipsGreen = 2,
    ChipsBlack = 3,
    ChipsPurple = 4,
    ChipsGrey = 5,
    ChipsDiamond1 = 6,
    ChipsDiamond2 = 7,
    ChipsDiamond3 = 8,
    ChipsDiamond4 = 9,
};

class NonstoreItemPurchase : public Ostrel::Events::BaseEvent {
public:
    using StorePackages = Ostrel::GameHub::GameService::StoreAPI::StoreInfo::StorePackages;

    NonstoreItemPurchase(StorePackages package, ChipsSkin chipsSkin, bool displayNormalConfirmationSuccess,
                         std::function<void()> callback = {})
        : BaseEvent(BrindelEventType::NONSTORE_ITEM_PURCHASE), package(std::move(package)), chipsSkin(chipsSkin),
          displayNormalConfirmationSuccess(displayNormalConfirmationSuccess), callback(std::move(callback)) {}

    StorePackages package;
    ChipsSkin chipsSkin;
    bool displayNormalConfirmationSuccess;
    std::function<void()> callback;
};

} // namespace Morrowgate::KestroCasino
