/*
 * Does the JSON reader's type-independent work for both input forms, the nlohmann document and the
 * compact tree, and prepares floats for writing. A number first becomes a neutral Number through
 * NumberOf; the Read functions then check its kind and range against the target. Record members
 * are found by FindMember in a document and by ChooseMembers in a tree, and the two must pick the
 * same value for the same text. A value that does not fit ends in a JsonError naming its path.
 */
#include "framework/json/Codec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace Ostrel::Json::Detail {
namespace {

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds ASCII letters only, so bytes of multi-byte UTF-8 characters must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// An integral float (3.0) is read as the integer it is.
bool AsWholeNumber(const Number& in, double& whole) {
    if (in.kind != Number::Kind::Float) return false;
    double value = in.real;
    // Infinity equals its own truncation, so without the finite test it would pass as a whole
    // number.
    if (!std::isfinite(value) || std::trunc(value) != value) return false;
    whole = value;
    return true;
}

// For a value of the right kind but outside the target's range; a wrong kind goes to Fail.
[[noreturn]] void OutOfRange(const Path& path, std::string_view what) {
    throw JsonError("JSON value at " + PathText(path) + ": number does not fit " +
                    std::string(what));
}

} // namespace

// The parent links run from the value up to the root, so they are collected first and printed in
// reverse, giving for instance 'items[2].name'.
std::string PathText(const Path& path) {
    std::vector<const Path*> chain;
    for (const Path* p = &path; p && p->kind != Path::Kind::Root; p = p->parent) chain.push_back(p);
    if (chain.empty()) return "the top level";
    std::string text = "'";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->kind == Path::Kind::Index) {
            text += "[" + std::to_string((*it)->index) + "]";
        } else {
            // The text already holds the opening quote, so a length above 1 means a step was
            // written and a dot is due.
            if (text.size() > 1) text += ".";
            text += (*it)->member;
        }
    }
    return text + "'";
}

void Fail(const Path& path, std::string_view expected, std::string_view found) {
    throw JsonError("JSON value at " + PathText(path) + ": expected " + std::string(expected) +
                    ", found " + std::string(found));
}

// Sorts name positions into buckets by length: "id" and "name" give five buckets, with 0 in bucket
// 2 and 1 in bucket 4. A length beyond the longest name has no bucket, so callers must check the
// size first.
MemberNames::MemberNames(std::vector<std::string> names) : wire(std::move(names)) {
    for (std::size_t i = 0; i < wire.size(); ++i) {
        // An empty name gets the same '\0' that ChooseMembers uses for an empty key, so the two
        // still meet.
        foldedFirst.push_back(wire[i].empty() ? '\0' : Folded(wire[i][0]));
        if (wire[i].size() >= byLength.size()) byLength.resize(wire[i].size() + 1);
        byLength[wire[i].size()].push_back(static_cast<std::uint32_t>(i));
    }
}

std::string_view KindName(const Document& value) {
    switch (value.type()) {
    case Document::value_t::null: return "null";
    case Document::value_t::boolean: return "true or false";
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned: return "an integer";
    case Document::value_t::number_float: return "a number";
    case Document::value_t::string: return "text";
    case Document::value_t::array: return "a list";
    case Document::value_t::object: return "an object";
    default: return "an unknown value";
    }
}

// A value that is not a number keeps Kind::None, and its kind name in found lets the Read
// functions report it.
Number NumberOf(const Document& in) {
    Number number;
    number.found = KindName(in);
    // Must come before the integer test, because nlohmann's is_number_integer is also true for
    // unsigned values.
    if (in.is_number_unsigned()) {
        number.kind = Number::Kind::Unsigned;
        number.natural = in.get<std::uint64_t>();
        number.real = static_cast<double>(number.natural);
    } else if (in.is_number_integer()) {
        number.kind = Number::Kind::Signed;
        number.integer = in.get<std::int64_t>();
        number.real = static_cast<double>(number.integer);
    } else if (in.is_number_float()) {
        number.kind = Number::Kind::Float;
        number.real = in.get<double>();
    }
    return number;
}

// The result points into the object and is valid only while that member stays in place.
const Document* FindMember(const Document& object, std::string_view wireName) {
    if (auto exact = object.find(wireName); exact != object.end()) return &*exact;
    // The document iterates its keys in byte order, so "ID" is found before "Id" when the member
    // is "id".
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), wireName)) return &*it;
    return nullptr;
}

std::string NumberAsText(const Document& number) {
    if (number.is_number_integer() && !number.is_number_unsigned())
        return std::to_string(number.get<std::int64_t>());
    if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
    return number.dump();
}

std::string_view KindName(TreeValue in) {
    switch (in.Kind()) {
    case ValueTree::Kind::Null: return "null";
    case ValueTree::Kind::False:
    case ValueTree::Kind::True: return "true or false";
    case ValueTree::Kind::Signed:
    case ValueTree::Kind::Unsigned: return "an integer";
    case ValueTree::Kind::Float: return "a number";
    case ValueTree::Kind::Text: return "text";
    case ValueTree::Kind::List: return "a list";
    case ValueTree::Kind::Object: return "an object";
    }
    return "an unknown value";
}

// Must fill Number just as the document overload does, since the Read functions see no other
// difference between the inputs.
Number NumberOf(TreeValue in) {
    const ValueTree::Node& node = in.Node();
    Number number;
    number.found = KindName(in);
    switch (node.kind) {
    case ValueTree::Kind::Signed:
        number.kind = Number::Kind::Signed;
        number.integer = node.integer;
        number.real = static_cast<double>(node.integer);
        break;
    case ValueTree::Kind::Unsigned:
        number.kind = Number::Kind::Unsigned;
        number.natural = node.natural;
        number.real = static_cast<double>(node.natural);
        break;
    case ValueTree::Kind::Float:
        number.kind = Number::Kind::Float;
        number.real = node.real;
        break;
    default: break;
    }
    return number;
}

std::string NumberAsText(TreeValue number) {
    const ValueTree::Node& node = number.Node();
    if (node.kind == ValueTree::Kind::Signed) return std::to_string(node.integer);
    if (node.kind == ValueTree::Kind::Unsigned) return std::to_string(node.natural);
    // Going through a Document gives a float the same text as the overload above, such as "3.0"
    // for 3.0.
    return Document(node.real).dump();
}

// Calls itself for each nested value, so the stack depth grows with the nesting of the tree.
Document ToDocument(TreeValue in) {
    const ValueTree::Node& node = in.Node();
    switch (node.kind) {
    case ValueTree::Kind::Null: return nullptr;
    case ValueTree::Kind::False: return false;
    case ValueTree::Kind::True: return true;
    case ValueTree::Kind::Signed: return node.integer;
    case ValueTree::Kind::Unsigned: return node.natural;
    case ValueTree::Kind::Float: return node.real;
    case ValueTree::Kind::Text: return std::string(TextOf(in));
    case ValueTree::Kind::List: {
        Document list = Document::array();
        list.get_ref<Document::array_t&>().reserve(node.count);
        ForEachItem(in, [&](TreeValue item) { list.push_back(ToDocument(item)); });
        return list;
    }
    case ValueTree::Kind::Object: {
        Document object = Document::object();
        // A later duplicate replaces an earlier one, as in a parsed document.
        ForEachMember(in, [&](std::string_view key, TreeValue value) { object[std::string(key)] = ToDocument(value); });
        return object;
    }
    }
    return nullptr;
}

std::vector<std::uint32_t> KeysInKeyOrder(TreeValue object) {
    std::vector<std::uint32_t> keys;
    keys.reserve(object.Node().count);
    // A key's node stands directly before its value's, so the key index is one less than the value
    // index.
    ForEachMember(object, [&](std::string_view, TreeValue value) { keys.push_back(value.index - 1); });
    const ValueTree& tree = *object.tree;
    // Stable, so that of equal keys the last in the text ends last and is the one kept.
    std::stable_sort(keys.begin(), keys.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return tree.TextAt(a) < tree.TextAt(b); });
    std::vector<std::uint32_t> unique;
    unique.reserve(keys.size());
    // Equal keys are now neighbours and only the last of each group is taken: "a" at 1, "b" at 3
    // and "a" at 5 sort to 1, 5, 3 and leave 5, 3.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (i + 1 == keys.size() || tree.TextAt(keys[i]) != tree.TextAt(keys[i + 1])) unique.push_back(keys[i]);
    return unique;
}

// The caller must supply room for twice as many slots as there are names; the first half becomes
// the result.
void ChooseMembers(TreeValue object, const MemberNames& names, std::uint32_t* slots) {
    const std::size_t count = names.wire.size();
    std::uint32_t* exact = slots;
    // For member "id" with keys "Id" and "ID", "ID" wins as the smaller in byte order. The
    // comparison below admits equality so that a repeated "ID" replaces the earlier one.
    std::uint32_t* folded = slots + count;
    std::fill(slots, slots + 2 * count, kNoMember);
    const ValueTree& tree = *object.tree;
    ForEachMember(object, [&](std::string_view key, TreeValue value) {
        // A key longer than the longest name can match nothing, and would index past the buckets.
        if (key.size() >= names.byLength.size()) return;
        const std::uint32_t keyIndex = value.index - 1;
        const char first = key.empty() ? '\0' : Folded(key[0]);
        for (std::uint32_t member : names.byLength[key.size()]) {
            // A cheap test that spares most full comparisons between names of equal length.
            if (names.foldedFirst[member] != first) continue;
            const std::string& wire = names.wire[member];
            // Of duplicates the last is kept, as the nlohmann document keeps it.
            if (key == wire) {
                // The loop goes on after a match, because names that differ only in case can each
                // take this key, one exactly and another folded.
                exact[member] = keyIndex;
            } else if (SameIgnoringCase(key, wire)) {
                // Without an exact key the document's first match in its byte order is read.
                if (folded[member] == kNoMember || key <= tree.TextAt(folded[member])) folded[member] = keyIndex;
            }
        }
    });
    for (std::size_t member = 0; member < count; ++member) {
        const std::uint32_t key = exact[member] != kNoMember ? exact[member] : folded[member];
        // The exact half shares these slots, so each key index is read before its value index
        // overwrites it. An exact key beats a folded one wherever it stood in the text.
        slots[member] = key == kNoMember ? kNoMember : key + 1;
    }
}

OrderedDocument FloatValue(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // Travel as the shortest text that reads back as this float (0.1f as 0.1, not 0.100000001).
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // This plain widening is what remains if from_chars fails, since it then leaves its target
    // unchanged.
    double wide = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

// Accepts an integer or a whole float: 3.0 reads as 3, while 3.5 fails as not an integer.
std::int64_t ReadSigned(const Number& in, const Path& path, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    double whole = 0;
    if (in.kind == Number::Kind::Unsigned) {
        auto u = in.natural;
        // Compared as unsigned before the cast, so a value above the signed range cannot turn
        // negative. The cast of max requires that it is not negative.
        if (u > static_cast<std::uint64_t>(max)) OutOfRange(path, "the member");
        value = static_cast<std::int64_t>(u);
    } else if (in.kind == Number::Kind::Signed) {
        value = in.integer;
    } else if (AsWholeNumber(in, whole)) {
        // 2^63 itself is not representable; stay strictly inside.
        if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
            OutOfRange(path, "the member");
        // Converting a double outside the target's range is undefined in C++, so the bounds must
        // be tested first.
        value = static_cast<std::int64_t>(whole);
    } else {
        Fail(path, "an integer", in.found);
    }
    // Applies the narrower type's limits: for an 8-bit signed member, -129 stops here.
    if (value < min || value > max) OutOfRange(path, "the member");
    return value;
}

std::uint64_t ReadUnsigned(const Number& in, const Path& path, std::uint64_t max) {
    std::uint64_t value = 0;
    double whole = 0;
    if (in.kind == Number::Kind::Unsigned) {
        value = in.natural;
    } else if (in.kind == Number::Kind::Signed) {
        OutOfRange(path, "the member"); // negative
    } else if (AsWholeNumber(in, whole)) {
        // The bound is 2^64, which a double holds exactly; the largest 64-bit value would round up
        // to it, so equality is refused too.
        if (whole < 0 || whole >= 18446744073709551616.0) OutOfRange(path, "the member");
        value = static_cast<std::uint64_t>(whole);
    } else {
        Fail(path, "an integer", in.found);
    }
    if (value > max) OutOfRange(path, "the member");
    return value;
}

// Integers are accepted as well, but above 2^53 they may already have been rounded when NumberOf
// filled real.
double ReadDouble(const Number& in, const Path& path) {
    if (in.kind == Number::Kind::None) Fail(path, "a number", in.found);
    return in.real;
}

// The range is tested before narrowing, so 1e39 raises an error, while infinity and NaN pass
// through. Digits beyond float precision are rounded without an error.
float ReadFloat(const Number& in, const Path& path) {
    double value = ReadDouble(in, path);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        OutOfRange(path, "a float");
    return static_cast<float>(value);
}

} // namespace Ostrel::Json::Detail
