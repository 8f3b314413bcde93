/*
 * Turns the text of a push into a framework event through a chain of exact comparisons. Each match
 * default-constructs its event and triggers it on the dispatcher.
 */
#include "server/socket/SocketGlobalEvents.h"

#include "framework/events/EventDispatcher.h"
#include "events/lobby/EventGameListChange.h"
#include "events/lobby/NewsChangeEvent.h"
#include "events/rewards/LoyaltyTiersChangedEvent.h"
#include "events/server/SocketMsgGameListChangeEvent.h"
#include "events/store/OffersChangedEvent.h"
#include "events/store/SaleStartedEvent.h"

namespace Morrowgate::KestroCasino::SocketGlobalEvents {

namespace {

// Returns true so that Post can trigger an event and report success in one statement.
template <class Event>
bool Trigger() {
    Ostrel::Events::EventDispatcher::TriggerEvent(Event());
    return true;
}

} // namespace

bool Post(const std::string& text) {
    if (text == "newsChanged") return Trigger<NewsChangeEvent>();
    // Two texts share this event, so listeners cannot tell which one arrived.
    if (text == "gameListChange" || text == "navigationChange") return Trigger<SocketMsgGameListChangeEvent>();
    if (text == "eventGameListChange") return Trigger<EventGameListChange>();
    if (text == "loyaltyTiersChanged") return Trigger<LoyaltyTiersChangedEvent>();
    if (text == "offersChanged") return Trigger<OffersChangedEvent>();
    if (text == "saleStarted") return Trigger<SaleStartedEvent>();
    // Case counts: "NewsChanged" ends up here and triggers nothing.
    return false;
}

} // namespace Morrowgate::KestroCasino::SocketGlobalEvents
