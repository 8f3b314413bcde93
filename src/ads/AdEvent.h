#pragma once
// An event of an advert object or a load request. Subscribing and unsubscribing are safe from any
// thread: the subscriber list is an immutable list swapped in by compare-and-swap, so a change
// made concurrently with another is never lost. Raising from any thread delivers on the main
// thread: with no subscriber at the raise nothing is scheduled; otherwise a step runs at once on
// the main thread, or is queued on the framework root for the next drain, and calls the
// subscribers the event holds when the step runs, with the values captured at the raise.
#include <memory>
#include <tuple>
#include <utility>

#include "framework/core/Delegate.h"
#include "framework/core/Signal.h"
#include "framework/threading/Action.h"

namespace Ostrel::Ads {

namespace Detail {
// Runs the step now on the main thread, else queues it on the framework root. Without a root
// the step is dropped with a log line.
void RunOnMainThread(Threading::Action step);
} // namespace Detail

template <class... Args>
class AdEvent {
public:
    using Handler = Core::Delegate<void(Args...)>;

    AdEvent() : subscribers_(std::make_shared<Core::Signal<Args...>>()) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    void Add(const Handler& handler) { subscribers_->Add(handler); }
    // Removes the last registration equal to the handler.
    void Remove(const Handler& handler) { subscribers_->Remove(handler); }
    bool HasSubscribers() const { return subscribers_->HasSubscribers(); }
    size_t Count() const { return subscribers_->Count(); }

    void Raise(Args... args) const {
        if (!subscribers_->HasSubscribers()) return;
        // The step holds the list itself, so it outlives an owner released before the drain.
        Detail::RunOnMainThread(
            [subscribers = subscribers_, values = std::make_tuple(std::move(args)...)] {
                std::apply([&](const auto&... value) { subscribers->Raise(value...); }, values);
            });
    }

private:
    std::shared_ptr<Core::Signal<Args...>> subscribers_;
};

} // namespace Ostrel::Ads
