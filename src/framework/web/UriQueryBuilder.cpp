/*
 * Reads an address's query into an ordered map of unescaped pairs and writes such a map back as
 * query text. The edits in between work on the plain keys and values; escaping happens just in
 * Query. The map is held by shared pointer and is never null, so the methods use it without a
 * check.
 */
#include "framework/web/UriQueryBuilder.h"

#include "framework/exceptions/Exceptions.h"
#include "framework/web/UrlEncoding.h"

namespace Ostrel::Web {

UriQueryBuilder::UriQueryBuilder() : queryItems(std::make_shared<QueryMap>()) {}

UriQueryBuilder::UriQueryBuilder(std::shared_ptr<QueryMap> items)
    : queryItems(items ? std::move(items) : std::make_shared<QueryMap>()) {}

// Delegating first creates the map, which the parsing below fills.
UriQueryBuilder::UriQueryBuilder(std::string_view address) : UriQueryBuilder() {
    // The fragment ends the part of the address that can hold the query, "?" and all.
    address = address.substr(0, address.find('#'));
    auto start = address.find('?');
    if (start == std::string_view::npos) return;
    std::string_view query = address.substr(start + 1);
    while (true) {
        auto end = query.find('&');
        std::string_view piece = query.substr(0, end);
        auto equals = piece.find('=');
        // Splitting comes before unescaping, so a "%26" or "%3D" inside a value stays part of it.
        // Of "a=1&flag&b=2=3" only the pair a = 1 is kept.
        if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos)
            queryItems->Set(UrlEncoding::Unescape(piece.substr(0, equals)),
                            UrlEncoding::Unescape(piece.substr(equals + 1)));
        // The loop must end here: npos + 1 wraps to 0, so nothing would be removed and the last
        // piece would be read forever.
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
}

const std::string& UriQueryBuilder::Item(std::string_view key) const {
    if (const std::string* value = queryItems->Find(key)) return *value;
    throw Exceptions::ArgumentException("The given key '" + std::string(key) + "' was not present in the query.");
}

void UriQueryBuilder::Item(std::string key, std::string value) { queryItems->Set(std::move(key), std::move(value)); }

void UriQueryBuilder::Add(std::string key, std::string value) {
    // Tested before the moves below, while the key can still be named in the message.
    if (queryItems->Contains(key))
        throw Exceptions::ArgumentException("An item with the same key has already been added. Key: " + key);
    queryItems->Add(std::move(key), std::move(value));
}

void UriQueryBuilder::Remove(std::string_view key) { queryItems->Remove(key); }

void UriQueryBuilder::Clear() { queryItems->Clear(); }

std::string UriQueryBuilder::Query() const {
    std::string out;
    for (const auto& [key, value] : *queryItems) {
        // A written pair leaves at least "=" in out, so this test puts "&" between pairs even when
        // a key and value are both empty.
        if (!out.empty()) out.push_back('&');
        out += UrlEncoding::EscapeQueryComponent(key);
        out.push_back('=');
        out += UrlEncoding::EscapeQueryComponent(value);
    }
    return out;
}

} // namespace Ostrel::Web
