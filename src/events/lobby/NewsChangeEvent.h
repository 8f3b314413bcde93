#pragma once
// NEWS_CHANGED: the server's news changed; the news ticker reloads.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class NewsChangeEvent : public Ostrel::Events::BaseEvent {
public:
    NewsChangeEvent() : BaseEvent(BrindelEventType::NEWS_CHANGED) {}
};

} // namespace Morrowgate::KestroCasino
