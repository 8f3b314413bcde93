#pragma once
// JSON text in and out for records and the other values of Codec.h.
#include "framework/json/Codec.h"
#include "platform/json/OutsideJson.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Json {

// Compact text. Text members that are not valid UTF-8 travel with replacement characters.
template <class T>
std::string Write(const T& value) {
    return Encode(value).dump(-1, ' ', false, OrderedDocument::error_handler_t::replace);
}

// Parses a document; raises JsonError, and only JsonError, for text that is not JSON or that the
// limits for outside JSON refuse (Platform::Json::TryParse).
inline constexpr int kMaxDepth = Platform::Json::kMaxDepth;
Document Parse(std::string_view text);

template <class T>
T FromDocument(const Document& document) {
    T value{};
    Decode(document, value, Detail::Path{});
    return value;
}

namespace Detail {

// The record from the fast tree, or none when reading it raised; the reference reader then
// decides, so its results and its messages are the only ones callers ever see.
template <class T>
std::optional<T> TryTree(const ValueTree& tree) {
    try {
        T value{};
        Decode(TreeValue{&tree, 0}, value, Path{});
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace Detail

// Reads a record from text: through the fast tree, and through Parse and FromDocument for text
// the tree does not take or a value it does not read; both give the same record.
template <class T>
T Read(std::string_view text) {
    if (auto tree = ValueTree::Build(text))
        if (auto value = Detail::TryTree<T>(*tree)) return std::move(*value);
    return FromDocument<T>(Parse(text));
}

// Like Read, but text that is empty, only white space or the literal null gives no value.
template <class T>
std::optional<T> ReadOptional(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    if (auto tree = ValueTree::Build(text)) {
        if (Detail::IsNull(TreeValue{&*tree, 0})) return std::nullopt;
        if (auto value = Detail::TryTree<T>(*tree)) return value;
    }
    Document document = Parse(text);
    if (document.is_null()) return std::nullopt;
    return FromDocument<T>(document);
}

} // namespace Ostrel::Json
