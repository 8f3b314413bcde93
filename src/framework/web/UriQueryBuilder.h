#pragma once
// The key-value pairs of an address's query, written back as escaped key=value pairs joined by
// "&" (no leading "?"). Keys are compared exactly; pairs keep the order they were added in.
// A builder made over a caller's map shares that map: changes on either side are seen by both.
#include "framework/core/OrderedMap.h"

#include <memory>
#include <string>
#include <string_view>

namespace Ostrel::Web {

class UriQueryBuilder {
public:
    using QueryMap = Core::OrderedMap<std::string, std::string>;

    UriQueryBuilder();
    // Over the caller's map; a null map gives a new empty one.
    explicit UriQueryBuilder(std::shared_ptr<QueryMap> items);
    // Filled from the address's query: the text after its first "?" up to any "#", split at "&";
    // each piece of exactly one "=" adds its unescaped key and value (a later key replaces an
    // earlier one's value); other pieces are skipped. An address without "?" gives no pairs.
    explicit UriQueryBuilder(std::string_view address);

    // The value under the key; ArgumentException when the key is missing.
    const std::string& Item(std::string_view key) const;
    // Sets or replaces the pair (a replaced pair keeps its place).
    void Item(std::string key, std::string value);
    // Adds the pair; ArgumentException when the key exists.
    void Add(std::string key, std::string value);
    void Remove(std::string_view key);
    void Clear();

    // "" for no pairs, else escaped key=value pairs joined by "&".
    std::string Query() const;

    const std::shared_ptr<QueryMap>& QueryItems() const { return queryItems; }

private:
    std::shared_ptr<QueryMap> queryItems;
};

} // namespace Ostrel::Web
