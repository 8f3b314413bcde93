#include "server/socket/SocketGlobalEvents.h"

#include "framework/events/EventDispatcher.h"
#include "lobby/events/EventGameListChange.h"
#include "lobby/events/NewsChangeEvent.h"
#include "rewards/events/LoyaltyTiersChangedEvent.h"
#include "server/socket/SocketMsgGameListChangeEvent.h"
#include "store/events/OffersChangedEvent.h"
#include "store/events/SaleStartedEvent.h"

namespace Morrowgate::KestroCasino::SocketGlobalEvents {

namespace {

template <class Event>
bool Trigger() {
    Ostrel::Events::EventDispatcher::TriggerEvent(Event());
    return true;
}

} // namespace

bool Post(const std::string& text) {
    if (text == "newsChanged") return Trigger<NewsChangeEvent>();
    if (text == "gameListChange" || text == "navigationChange") return Trigger<SocketMsgGameListChangeEvent>();
    if (text == "eventGameListChange") return Trigger<EventGameListChange>();
    if (text == "loyaltyTiersChanged") return Trigger<LoyaltyTiersChangedEvent>();
    if (text == "offersChanged") return Trigger<OffersChangedEvent>();
    if (text == "saleStarted") return Trigger<SaleStartedEvent>();
    return false;
}

} // namespace Morrowgate::KestroCasino::SocketGlobalEvents
