#pragma once
// A multicast notification. Add and Remove may be called from any thread: the subscriber list is
// an immutable value swapped in by compare-and-swap, so a raise works on the list as it stood
// when it began. Subscribers run on the thread that raises (the root raises on the main thread).
#include <memory>
#include <mutex>
#include <vector>

#include "framework/core/Delegate.h"

namespace Ostrel::Core {

template <class... Args>
class Signal {
public:
    using Handler = Delegate<void(Args...)>;

    Signal() : list_(std::make_shared<const List>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // A missing handler is ignored. The same handler added twice runs twice.
    void Add(const Handler& handler) {
        if (!handler) return;
        Update([&](List& list) {
            list.push_back(handler);
            return true;
        });
    }

    // Removes the last registration equal to the handler; none: nothing.
    void Remove(const Handler& handler) {
        Update([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (*it == handler) {
                    list.erase(std::next(it).base());
                    return true;
                }
            return false;
        });
    }

    bool HasSubscribers() const { return !Load()->empty(); }
    size_t Count() const { return Load()->size(); }

    // Calls every handler of the current list in order; an error stops the raise and passes out.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = Load();
        for (const auto& handler : *snapshot) handler(args...);
    }

private:
    using List = std::vector<Handler>;

    std::shared_ptr<const List> Load() const {
        std::lock_guard guard(pointerLock_);
        return list_;
    }

    // The new list is built outside the lock and swapped in only when no other change came first;
    // otherwise the edit is redone on the newer list.
    template <class Edit>
    void Update(Edit edit) {
        std::shared_ptr<const List> current = Load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            if (!edit(*next)) return;
            std::lock_guard guard(pointerLock_);
            if (list_ == current) {
                list_ = std::move(next);
                return;
            }
            current = list_;
        }
    }

    // Guards only the copy and the swap of the pointer. (std::atomic<std::shared_ptr> of this
    // standard library hides its lock from ThreadSanitizer.)
    mutable std::mutex pointerLock_;
    std::shared_ptr<const List> list_;
};

} // namespace Ostrel::Core
