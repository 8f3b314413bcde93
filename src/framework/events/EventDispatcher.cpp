#include "framework/events/EventDispatcher.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ostrel::Events {
namespace {

// A key's callbacks: an immutable value replaced on every add and remove. A trigger holds the
// list it began with, so changes made by its callbacks wait for the next trigger. The count of
// holders is a plain integer because the bus lives on the main thread alone, and holding a list
// then costs no atomic operation and no allocation.
class List {
public:
    static List* Make(std::vector<Callback> callbacks) { return new List(std::move(callbacks)); }
    void Hold() { ++holders_; }
    void Release() {
        if (--holders_ == 0) delete this;
    }
    const std::vector<Callback>& Callbacks() const { return callbacks_; }

private:
    explicit List(std::vector<Callback> callbacks) : callbacks_(std::move(callbacks)) {}
    std::vector<Callback> callbacks_;
    int holders_ = 1;
};

class Held {
public:
    explicit Held(List* list) : list_(list) { list_->Hold(); }
    ~Held() { list_->Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    const List& operator*() const { return *list_; }

private:
    List* list_;
};

struct Entry {
    List* list = List::Make({});
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { list->Release(); }
    void Replace(std::vector<Callback> callbacks) {
        List* next = List::Make(std::move(callbacks));
        list->Release();
        list = next;
    }
};

// The keys are short upper-case names; hashing them eight bytes at a time keeps a trigger's
// look-up to a few multiplications.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const {
        constexpr std::uint64_t k = 0x9E3779B97F4A7C15ULL;
        std::uint64_t h = key.size() * k;
        size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, key.data() + i, 8);
            h = (h ^ w) * k;
            h ^= h >> 29;
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, key.data() + i, key.size() - i);
        h = (h ^ tail) * k;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

using Table = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

void EventDispatcher::AddListener(std::string_view key, const Callback& callback) {
    auto& table = TheTable();
    auto it = table.find(key);
    if (it == table.end()) it = table.try_emplace(std::string(key)).first;
    if (!callback) return;
    std::vector<Callback> next;
    next.reserve(it->second.list->Callbacks().size() + 1);
    next = it->second.list->Callbacks();
    next.push_back(callback);
    it->second.Replace(std::move(next));
}

void EventDispatcher::RemoveListener(std::string_view key, const Callback& callback) {
    auto& table = TheTable();
    auto it = table.find(key);
    if (it == table.end()) return;
    const auto& current = it->second.list->Callbacks();
    for (size_t i = current.size(); i-- > 0;) {
        if (current[i] == callback) {
            std::vector<Callback> next = current;
            next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
            it->second.Replace(std::move(next));
            break;
        }
    }
    if (it->second.list->Callbacks().empty()) table.erase(it);
}

bool EventDispatcher::HasListener(std::string_view key, const Callback& callback) {
    auto& table = TheTable();
    auto it = table.find(key);
    if (it == table.end()) return false;
    for (const auto& c : it->second.list->Callbacks())
        if (c == callback) return true;
    return false;
}

void EventDispatcher::TriggerEvent(const IEvent& event) {
    auto& table = TheTable();
    auto it = table.find(event.GetEventType());
    if (it == table.end()) return;
    Held snapshot(it->second.list);
    for (const auto& callback : (*snapshot).Callbacks()) callback(event);
}

void EventDispatcher::RemoveAllListeners() { TheTable().clear(); }

} // namespace Ostrel::Events
