#pragma once
// A list of callbacks addressed by the id that Add returns. Main thread only. A callback may add
// or remove listeners (itself too) while the list is being invoked; removals take effect at once,
// additions from the next invocation.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::UI {

using ListenerId = int;

template <class... Args>
class Listeners {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId Add(Callback callback) {
        ListenerId id = ++lastId_;
        entries_.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }
    // False when no listener had that id.
    bool Remove(ListenerId id) {
        return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAll() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (!Contains(e.id)) continue;
            (*e.callback)(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Callback> callback;
    };
    bool Contains(ListenerId id) const {
        for (auto& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
};

} // namespace Platform::UI
