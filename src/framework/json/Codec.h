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
// The reader reads either an nlohmann document or the compact tree of ValueTree.h, through the
// small accessors of Detail, with the document's rules on the tree too: of duplicate keys the
// last counts, and without an exact key the first case variant in byte order does.
#include "framework/json/JsonError.h"
#include "framework/json/Record.h"
#include "platform/json/ValueTree.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

using Platform::Json::TreeValue;
using Platform::Json::ValueTree;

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

// A number as the nlohmann document holds it, with the kind name of the value for a message.
struct Number {
    enum class Kind : std::uint8_t { None, Signed, Unsigned, Float };
    Kind kind = Kind::None;
    std::int64_t integer = 0;
    std::uint64_t natural = 0;
    double real = 0;
    std::string_view found;
};

std::string PathText(const Path& path);
[[noreturn]] void Fail(const Path& path, std::string_view expected, std::string_view found);
OrderedDocument FloatValue(float value);
std::int64_t ReadSigned(const Number& in, const Path& path, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsigned(const Number& in, const Path& path, std::uint64_t max);
double ReadDouble(const Number& in, const Path& path);
float ReadFloat(const Number& in, const Path& path);

// A record's wire names, worked out once per record type; lookups go by length first.
struct MemberNames {
    explicit MemberNames(std::vector<std::string> names);
    std::vector<std::string> wire;
    std::vector<char> foldedFirst; // the first byte of each wire name in lower case
    std::vector<std::vector<std::uint32_t>> byLength;
};

template <class T>
const MemberNames& NamesOf() {
    static const MemberNames names(std::apply(
        [](const auto&... member) { return std::vector<std::string>{member.WireName()...}; },
        T::Members()));
    return names;
}

// The accessors the one Decode template reads a document through: the nlohmann document ...
inline bool IsNull(const Document& in) { return in.is_null(); }
inline bool IsBool(const Document& in) { return in.is_boolean(); }
inline bool BoolOf(const Document& in) { return in.get<bool>(); }
inline bool IsText(const Document& in) { return in.is_string(); }
inline std::string_view TextOf(const Document& in) { return in.get_ref<const std::string&>(); }
inline bool IsNumber(const Document& in) { return in.is_number(); }
inline bool IsList(const Document& in) { return in.is_array(); }
inline bool IsObject(const Document& in) { return in.is_object(); }
inline std::size_t ListSize(const Document& in) { return in.size(); }
inline const Document& ToDocument(const Document& in) { return in; }
std::string_view KindName(const Document& in);
Number NumberOf(const Document& in);
std::string NumberAsText(const Document& number);
const Document* FindMember(const Document& object, std::string_view wireName);

template <class F>
void ForEachItem(const Document& list, F&& each) {
    for (const Document& item : list) each(item);
}

// An object's members in key order, one per key.
template <class F>
void ForEachMember(const Document& object, F&& each) {
    for (auto it = object.begin(); it != object.end(); ++it) each(std::string_view(it.key()), *it);
}
template <class F>
void ForEachMemberInKeyOrder(const Document& object, F&& each) {
    ForEachMember(object, each);
}

template <std::size_t N>
class MemberFinder {
public:
    MemberFinder(const Document& object, const MemberNames& names) : object_(object), names_(names) {}
    const Document* Find(std::size_t member) const { return FindMember(object_, names_.wire[member]); }

private:
    const Document& object_;
    const MemberNames& names_;
};

// ... and the tree of ValueTree.h.
inline bool IsNull(TreeValue in) { return in.Kind() == ValueTree::Kind::Null; }
inline bool IsBool(TreeValue in) {
    return in.Kind() == ValueTree::Kind::True || in.Kind() == ValueTree::Kind::False;
}
inline bool BoolOf(TreeValue in) { return in.Kind() == ValueTree::Kind::True; }
inline bool IsText(TreeValue in) { return in.Kind() == ValueTree::Kind::Text; }
inline std::string_view TextOf(TreeValue in) { return in.tree->TextAt(in.index); }
inline bool IsNumber(TreeValue in) {
    const auto kind = in.Kind();
    return kind == ValueTree::Kind::Signed || kind == ValueTree::Kind::Unsigned ||
           kind == ValueTree::Kind::Float;
}
inline bool IsList(TreeValue in) { return in.Kind() == ValueTree::Kind::List; }
inline bool IsObject(TreeValue in) { return in.Kind() == ValueTree::Kind::Object; }
inline std::size_t ListSize(TreeValue in) { return in.Node().count; }
Document ToDocument(TreeValue in);
std::string_view KindName(TreeValue in);
Number NumberOf(TreeValue in);
std::string NumberAsText(TreeValue number);

template <class F>
void ForEachItem(TreeValue list, F&& each) {
    const std::uint32_t end = list.Node().end;
    for (std::uint32_t at = list.index + 1; at < end; at = list.tree->After(at)) each(TreeValue{list.tree, at});
}

// Every member in text order, duplicates included.
template <class F>
void ForEachMember(TreeValue object, F&& each) {
    const std::uint32_t end = object.Node().end;
    for (std::uint32_t key = object.index + 1; key < end; key = object.tree->After(key + 1))
        each(object.tree->TextAt(key), TreeValue{object.tree, key + 1});
}

// The keys of an object in byte order, each with the value the nlohmann document keeps (the last).
std::vector<std::uint32_t> KeysInKeyOrder(TreeValue object);

template <class F>
void ForEachMemberInKeyOrder(TreeValue object, F&& each) {
    for (std::uint32_t key : KeysInKeyOrder(object))
        each(object.tree->TextAt(key), TreeValue{object.tree, key + 1});
}

// Fills slots[0, N) with the value index each member reads, or kNoMember; slots[N, 2N) is
// scratch. One pass over the object's keys.
inline constexpr std::uint32_t kNoMember = 0xffffffffu;
void ChooseMembers(TreeValue object, const MemberNames& names, std::uint32_t* slots);

template <std::size_t N>
class TreeMemberFinder {
public:
    TreeMemberFinder(TreeValue object, const MemberNames& names) : tree_(object.tree) {
        if constexpr (N > 0) ChooseMembers(object, names, slots_.data());
    }
    std::optional<TreeValue> Find(std::size_t member) const {
        if (slots_[member] == kNoMember) return std::nullopt;
        return TreeValue{tree_, slots_[member]};
    }

private:
    const ValueTree* tree_;
    std::array<std::uint32_t, 2 * N> slots_{};
};

template <class V, std::size_t N>
auto FinderOf(const V& object, const MemberNames& names) {
    if constexpr (std::is_same_v<V, TreeValue>)
        return TreeMemberFinder<N>(object, names);
    else
        return MemberFinder<N>(object, names);
}

template <class V>
concept ReadableValue = std::is_same_v<V, Document> || std::is_same_v<V, TreeValue>;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};

// A text map ordered as the nlohmann document orders its keys, so that keeping the last of
// each key gives what that document gives.
template <class T>
inline constexpr bool kByteOrderedMap = std::is_same_v<typename T::key_compare, std::less<std::string>> ||
                                         std::is_same_v<typename T::key_compare, std::less<>>;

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
Integer ReadInteger(const Number& in, const Path& path) {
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

// Reads a value of either document into out; both give the same result for the same text.
template <class T, Detail::ReadableValue V>
void Decode(const V& in, T& out, const Detail::Path& path) {
    if constexpr (Detail::IsOptional<T>::value) {
        if (Detail::IsNull(in)) {
            out.reset();
            return;
        }
        typename T::value_type item{};
        Decode(in, item, path);
        out = std::move(item);
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        if (Detail::IsNull(in)) {
            out.reset();
            return;
        }
        auto item = std::make_shared<typename T::element_type>();
        Decode(in, *item, path);
        out = std::move(item);
    } else if constexpr (std::is_same_v<T, Document>) {
        out = Detail::ToDocument(in);
    } else if constexpr (std::is_same_v<T, OrderedDocument>) {
        out = OrderedDocument(Detail::ToDocument(in));
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!Detail::IsBool(in)) Detail::Fail(path, "true or false", Detail::KindName(in));
        out = Detail::BoolOf(in);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(Detail::ReadInteger<std::underlying_type_t<T>>(Detail::NumberOf(in), path));
    } else if constexpr (std::is_integral_v<T>) {
        out = Detail::ReadInteger<T>(Detail::NumberOf(in), path);
    } else if constexpr (std::is_same_v<T, float>) {
        out = Detail::ReadFloat(Detail::NumberOf(in), path);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(Detail::ReadDouble(Detail::NumberOf(in), path));
    } else if (Detail::IsNull(in)) {
        // Text, lists, maps and records keep what they were made with.
        return;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (Detail::IsText(in))
            out.assign(Detail::TextOf(in));
        else if (Detail::IsNumber(in))
            out = Detail::NumberAsText(in);
        else
            Detail::Fail(path, "text", Detail::KindName(in));
    } else if constexpr (Detail::IsVector<T>::value) {
        if (!Detail::IsList(in)) Detail::Fail(path, "a list", Detail::KindName(in));
        T items;
        items.reserve(Detail::ListSize(in));
        Detail::ForEachItem(in, [&](const auto& value) {
            typename T::value_type item{};
            Decode(value, item, Detail::Path{&path, Detail::Path::Kind::Index, {}, items.size()});
            items.push_back(std::move(item));
        });
        out = std::move(items);
    } else if constexpr (Detail::IsTextMap<T>::value) {
        if (!Detail::IsObject(in)) Detail::Fail(path, "an object", Detail::KindName(in));
        T items;
        auto one = [&](std::string_view key, const auto& value) {
            typename T::mapped_type item{};
            Decode(value, item, Detail::Path{&path, Detail::Path::Kind::Member, key});
            if constexpr (Detail::kByteOrderedMap<T>)
                items.insert_or_assign(std::string(key), std::move(item));
            else
                items.emplace(std::string(key), std::move(item));
        };
        if constexpr (Detail::kByteOrderedMap<T>)
            Detail::ForEachMember(in, one);
        else
            Detail::ForEachMemberInKeyOrder(in, one);
        out = std::move(items);
    } else if constexpr (JsonRecord<T>) {
        if (!Detail::IsObject(in)) Detail::Fail(path, "an object", Detail::KindName(in));
        const Detail::MemberNames& names = Detail::NamesOf<T>();
        constexpr std::size_t count = std::tuple_size_v<decltype(T::Members())>;
        const auto finder = Detail::FinderOf<V, count>(in, names);
        std::size_t next = 0;
        std::apply(
            [&](const auto&... member) {
                auto one = [&](const auto& m) {
                    const std::size_t index = next++;
                    if (const auto found = finder.Find(index))
                        Decode(*found, out.*(m.pointer),
                               Detail::Path{&path, Detail::Path::Kind::Member, names.wire[index]});
                };
                (one(member), ...);
                (void)one; // records without members
            },
            T::Members());
        (void)next;
    } else {
        static_assert(Detail::kAlwaysFalse<T>, "this type cannot travel as JSON");
    }
}

} // namespace Ostrel::Json
