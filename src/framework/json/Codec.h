#pragma once
// The one generic writer and reader for every JSON record (see Record.h) and for the values a
// record may hold: bool, integers, float, double, std::string, enums (as numbers), nested
// records, std::optional, std::shared_ptr, std::vector, std::map with text keys and a raw
// nlohmann::json document.
//
// Writing: absent members (empty optional, null pointer, null raw document) are left out;
// members appear in declaration order.
// Reading: a member is matched by its wire name exactly, then without regard to case; unknown
// members are ignored; a missing member keeps the value the record was made with; a JSON number
// is accepted where text is expected; a null keeps text, lists, maps and records as they were
// and empties an optional. Anything else that does not fit raises JsonError.
#include "framework/json/JsonError.h"
#include "framework/json/Record.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Ostrel::Json {

using Document = nlohmann::json;
// Written documents keep the members in declaration order.
using OrderedDocument = nlohmann::ordered_json;

namespace Detail {

// Where in the document a value sits; only turned into text for an error message.
struct Path {
    enum class Kind { Root, Member, Index };
    const Path* parent = nullptr;
    Kind kind = Kind::Root;
    std::string_view member;
    std::size_t index = 0;
};

std::string PathText(const Path& path);
[[noreturn]] void Fail(const Path& path, std::string_view expected, const Document& found);
const Document* FindMember(const Document& object, std::string_view wireName);
std::string NumberAsText(const Document& number);
OrderedDocument FloatValue(float value);
std::int64_t ReadSigned(const Document& in, const Path& path, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Document& in, const Path& path, std::uint64_t max);
double ReadDouble(const Document& in, const Path& path);
float ReadFloat(const Document& in, const Path& path);

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T> inline constexpr bool kAlwaysFalse = false;

// A member that is left out when written.
template <class T>
bool IsAbsent(const T& value) {
    if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value)
        return !value;
    else if constexpr (std::is_same_v<T, Document> || std::is_same_v<T, OrderedDocument>)
        return value.is_null();
    else
        return false;
}

template <class Integer>
Integer ReadInteger(const Document& in, const Path& path) {
    if constexpr (std::is_signed_v<Integer>)
        return static_cast<Integer>(ReadSigned(in, path, std::numeric_limits<Integer>::min(),
                                               std::numeric_limits<Integer>::max()));
    else
        return static_cast<Integer>(ReadUnsigned(in, path, std::numeric_limits<Integer>::max()));
}

} // namespace Detail

template <class T>
OrderedDocument Encode(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return Detail::FloatValue(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Document>) {
        return OrderedDocument(value);
    } else if constexpr (std::is_same_v<T, OrderedDocument>) {
        return value;
    } else if constexpr (Detail::IsOptional<T>::value || Detail::IsSharedPtr<T>::value) {
        return value ? Encode(*value) : OrderedDocument(nullptr);
    } else if constexpr (Detail::IsVector<T>::value) {
        auto out = OrderedDocument::array();
        for (const auto& item : value) out.push_back(Encode(static_cast<const typename T::value_type&>(item)));
        return out;
    } else if constexpr (Detail::IsTextMap<T>::value) {
        auto out = OrderedDocument::object();
        for (const auto& [key, item] : value) out[key] = Encode(item);
        return out;
    } else if constexpr (JsonRecord<T>) {
        auto out = OrderedDocument::object();
        std::apply(
            [&](const auto&... member) {
                auto one = [&](const auto& m) {
                    const auto& field = value.*(m.pointer);
                    if (!Detail::IsAbsent(field)) out[m.WireName()] = Encode(field);
                };
                (one(member), ...);
                (void)one; // records without members
            },
            T::Members());
        return out;
    } else {
        static_assert(Detail::kAlwaysFalse<T>, "this type cannot travel as JSON");
    }
}

template <class T>
void Decode(const Document& in, T& out, const Detail::Path& path) {
    if constexpr (Detail::IsOptional<T>::value) {
        if (in.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type item{};
        Decode(in, item, path);
        out = std::move(item);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        if (in.is_null()) {
            out.reset();
            return;
        }
        auto item = std::make_shared<typename T::element_type>();
        Decode(in, *item, path);
        out = std::move(item);
    } else if constexpr (std::is_same_v<T, Document>) {
        out = in;
    } else if constexpr (std::is_same_v<T, OrderedDocument>) {
        out = OrderedDocument(in);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) Detail::Fail(path, "true or false", in);
        out = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(Detail::ReadInteger<std::underlying_type_t<T>>(in, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = Detail::ReadInteger<T>(in, path);
    } else if constexpr (std::is_same_v<T, float>) {
        out = Detail::ReadFloat(in, path);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(Detail::ReadDouble(in, path));
    } else if (in.is_null()) {
        // Text, lists, maps and records keep what they were made with.
        return;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (in.is_string())
            out = in.get_ref<const std::string&>();
        else if (in.is_number())
            out = Detail::NumberAsText(in);
        else
            Detail::Fail(path, "text", in);
    } else if constexpr (Detail::IsVector<T>::value) {
        if (!in.is_array()) Detail::Fail(path, "a list", in);
        T items;
        items.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type item{};
            Decode(in[i], item, Detail::Path{&path, Detail::Path::Kind::Index, {}, i});
            items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (Detail::IsTextMap<T>::value) {
        if (!in.is_object()) Detail::Fail(path, "an object", in);
        T items;
        for (const auto& [key, value] : in.items()) {
            typename T::mapped_type item{};
            Decode(value, item, Detail::Path{&path, Detail::Path::Kind::Member, key});
            items.emplace(key, std::move(item));
        }
        out = std::move(items);
    } else if constexpr (JsonRecord<T>) {
        if (!in.is_object()) Detail::Fail(path, "an object", in);
        std::apply(
            [&](const auto&... member) {
                auto one = [&](const auto& m) {
                    const std::string wire = m.WireName();
                    if (const Document* found = Detail::FindMember(in, wire))
                        Decode(*found, out.*(m.pointer),
                               Detail::Path{&path, Detail::Path::Kind::Member, wire});
                };
                (one(member), ...);
                (void)one; // records without members
            },
            T::Members());
    } else {
        static_assert(Detail::kAlwaysFalse<T>, "this type cannot travel as JSON");
    }
}

} // namespace Ostrel::Json
