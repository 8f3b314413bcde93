#include "framework/json/Codec.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Ostrel::Json::Detail {
namespace {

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

// An integral float (3.0) is read as the integer it is.
bool AsWholeNumber(const Document& in, double& whole) {
    if (!in.is_number_float()) return false;
    double value = in.get<double>();
    if (!std::isfinite(value) || std::trunc(value) != value) return false;
    whole = value;
    return true;
}

[[noreturn]] void OutOfRange(const Path& path, std::string_view what) {
    throw JsonError("JSON value at " + PathText(path) + ": number does not fit " +
                    std::string(what));
}

} // namespace

std::string PathText(const Path& path) {
    std::vector<const Path*> chain;
    for (const Path* p = &path; p && p->kind != Path::Kind::Root; p = p->parent) chain.push_back(p);
    if (chain.empty()) return "the top level";
    std::string text = "'";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->kind == Path::Kind::Index) {
            text += "[" + std::to_string((*it)->index) + "]";
        } else {
            if (text.size() > 1) text += ".";
            text += (*it)->member;
        }
    }
    return text + "'";
}

void Fail(const Path& path, std::string_view expected, const Document& found) {
    throw JsonError("JSON value at " + PathText(path) + ": expected " + std::string(expected) +
                    ", found " + std::string(KindName(found)));
}

const Document* FindMember(const Document& object, std::string_view wireName) {
    if (auto exact = object.find(wireName); exact != object.end()) return &*exact;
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

OrderedDocument FloatValue(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // Travel as the shortest text that reads back as this float (0.1f as 0.1, not 0.100000001).
    char buffer[64];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = static_cast<double>(value);
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

std::int64_t ReadSigned(const Document& in, const Path& path, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    double whole = 0;
    if (in.is_number_unsigned()) {
        auto u = in.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) OutOfRange(path, "the member");
        value = static_cast<std::int64_t>(u);
    } else if (in.is_number_integer()) {
        value = in.get<std::int64_t>();
    } else if (AsWholeNumber(in, whole)) {
        // 2^63 itself is not representable; stay strictly inside.
        if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
            OutOfRange(path, "the member");
        value = static_cast<std::int64_t>(whole);
    } else {
        Fail(path, "an integer", in);
    }
    if (value < min || value > max) OutOfRange(path, "the member");
    return value;
}

std::uint64_t ReadUnsigned(const Document& in, const Path& path, std::uint64_t max) {
    std::uint64_t value = 0;
    double whole = 0;
    if (in.is_number_unsigned()) {
        value = in.get<std::uint64_t>();
    } else if (in.is_number_integer()) {
        OutOfRange(path, "the member"); // negative
    } else if (AsWholeNumber(in, whole)) {
        if (whole < 0 || whole >= 18446744073709551616.0) OutOfRange(path, "the member");
        value = static_cast<std::uint64_t>(whole);
    } else {
        Fail(path, "an integer", in);
    }
    if (value > max) OutOfRange(path, "the member");
    return value;
}

double ReadDouble(const Document& in, const Path& path) {
    if (!in.is_number()) Fail(path, "a number", in);
    return in.get<double>();
}

float ReadFloat(const Document& in, const Path& path) {
    double value = ReadDouble(in, path);
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        OutOfRange(path, "a float");
    return static_cast<float>(value);
}

} // namespace Ostrel::Json::Detail
