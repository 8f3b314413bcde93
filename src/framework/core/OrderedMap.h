#pragma once
// A map with text keys that enumerates its pairs in the order their keys were first added, as
// the query builder and the JSON flattener need. A hash index beside the pairs keeps lookups
// constant, so filling the map from a long query or a wide document stays linear.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>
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
    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

    // The value under the key, or null.
    template <class K>
    const Value* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &pairs_[it->second].second;
    }
    template <class K>
    Value* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &pairs_[it->second].second;
    }

    // Replaces the value of an existing key in place, or appends a new pair.
    Value& Set(Key key, Value value) {
        if (Value* existing = Find(key)) return *existing = std::move(value);
        return Append(std::move(key), std::move(value));
    }

    // Appends a pair for a new key; returns false (and changes nothing) when the key exists.
    bool Add(Key key, Value value) {
        if (Contains(key)) return false;
        Append(std::move(key), std::move(value));
        return true;
    }

    // Returns whether a pair was removed.
    template <class K>
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t position = it->second;
        index_.erase(it);
        pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(position));
        for (auto& [indexedKey, at] : index_)
            if (at > position) --at;
        return true;
    }

    void Clear() {
        pairs_.clear();
        index_.clear();
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.pairs_ == b.pairs_; }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    Value& Append(Key key, Value value) {
        index_.emplace(key, pairs_.size());
        return pairs_.emplace_back(std::move(key), std::move(value)).second;
    }

    std::vector<Pair> pairs_;
    std::unordered_map<Key, std::size_t, TextHash, std::equal_to<>> index_;
};

} // namespace Ostrel::Core
