#include "framework/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ostrel::Events {
namespace {

using List = std::vector<Callback>;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Each key's list is an immutable value replaced on every change, so a trigger holds the list
// it started with and allocates nothing.
using Table = std::unordered_map<std::string, std::shared_ptr<const List>, KeyHash, std::equal_to<>>;

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

void EventDispatcher::AddListener(std::string_view key, const Callback& callback) {
    auto& table = TheTable();
    auto it = table.find(key);
    if (it == table.end()) it = table.emplace(std::string(key), std::make_shared<const List>()).first;
    if (!callback) return;
    auto next = std::make_shared<List>();
    next->reserve(it->second->size() + 1);
    *next = *it->second;
    next->push_back(callback);
    it->second = std::move(next);
}

void EventDispatcher::RemoveListener(std::string_view key, const Callback& callback) {
    auto& table = TheTable();
    auto it = table.find(key);
    if (it == table.end()) return;
    const List& current = *it->second;
    for (size_t i = current.size(); i-- > 0;) {
        if (current[i] == callback) {
            auto next = std::make_shared<List>(current);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second = std::move(next);
            break;
        }
    }
    if (it->second->empty()) table.erase(it);
}

bool EventDispatcher::HasListener(std::string_view key, const Callback& callback) {
    auto& table = TheTable();
    auto it = table.find(key);
    if (it == table.end()) return false;
    for (const auto& c : *it->second)
        if (c == callback) return true;
    return false;
}

void EventDispatcher::TriggerEvent(const IEvent& event) {
    auto& table = TheTable();
    auto it = table.find(event.GetEventType());
    if (it == table.end()) return;
    std::shared_ptr<const List> snapshot = it->second;
    for (const auto& callback : *snapshot) callback(event);
}

void EventDispatcher::RemoveAllListeners() { TheTable().clear(); }

} // namespace Ostrel::Events
