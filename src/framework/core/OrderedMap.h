#pragma once
// A map that enumerates its pairs in the order their keys were first added, as the query
// builder and the JSON flattener need. Lookups are linear: these maps hold a handful of pairs
// (query items, the members of a deep link), where a scan beats a second index.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace Ostrel::Core {

template <class Key, class Value>
class OrderedMap {
public:
    using Pair = std::pair<Key, Value>;
    using const_iterator = typename std::vector<Pair>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Pair> pairs) {
        for (const auto& [key, value] : pairs) Set(key, value);
    }

    std::size_t Size() const { return pairs_.size(); }
    bool Empty() const { return pairs_.empty(); }
    const_iterator begin() const { return pairs_.begin(); }
    const_iterator end() const { return pairs_.end(); }

    template <class K>
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // The value under the key, or null.
    template <class K>
    const Value* Find(const K& key) const { return FindIn(pairs_, key); }
    template <class K>
    Value* Find(const K& key) { return FindIn(pairs_, key); }

    // Replaces the value of an existing key in place, or appends a new pair.
    Value& Set(Key key, Value value) {
        if (Value* existing = Find(key)) return *existing = std::move(value);
        return pairs_.emplace_back(std::move(key), std::move(value)).second;
    }

    // Appends a pair for a new key; returns false (and changes nothing) when the key exists.
    bool Add(Key key, Value value) {
        if (Contains(key)) return false;
        pairs_.emplace_back(std::move(key), std::move(value));
        return true;
    }

    // Returns whether a pair was removed.
    template <class K>
    bool Remove(const K& key) {
        auto it = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.first == key; });
        if (it == pairs_.end()) return false;
        pairs_.erase(it);
        return true;
    }

    void Clear() { pairs_.clear(); }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    template <class Pairs, class K>
    static auto FindIn(Pairs& pairs, const K& key) -> decltype(&pairs.front().second) {
        for (auto& pair : pairs)
            if (pair.first == key) return &pair.second;
        return nullptr;
    }

    std::vector<Pair> pairs_;
};

} // namespace Ostrel::Core
