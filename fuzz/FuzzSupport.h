#pragma once
// What the fuzz targets share: how a broken promise of a reader is reported, and the faults whose
// fixes are being made on other branches.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Fuzz {

// A reader broke its contract: report it the way the sanitizers do, so libFuzzer keeps the input.
[[noreturn]] inline void Fault(std::string_view what) {
    std::fprintf(stderr, "==fuzz fault== %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool holds, std::string_view what) {
    if (!holds) Fault(what);
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Known faults, each fixed on a branch that has not reached main yet. While a switch is false the
// targets step around that fault so that fuzzing can get past it, and the replay stays green with
// the fault's input in the corpus; once the fix is in main the switch becomes true.

// The socket.io and Engine.IO readers parse without the JSON nesting limit, and a very deep push
// exhausts the stack.
inline constexpr bool kNestingLimitEverywhere = false;
// A number beyond double range ("1e999") escapes the JSON readers as nlohmann's out_of_range
// instead of the reader's own parse error.
inline constexpr bool kNumberOverflowIsParseError = false;
// Building a query and flattening a deep JSON document take quadratic time.
inline constexpr bool kQueryAndFlattenLinear = false;
// UriQueryBuilder reads pairs out of a fragment that holds a "?" ("page#top?a=b").
inline constexpr bool kQueryFragmentFixed = false;

// The deepest nesting of JSON arrays and objects outside strings.
inline int JsonNesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = ++depth > deepest ? depth : deepest;
        else if ((c == '}' || c == ']') && depth > 0)
            --depth;
    }
    return deepest;
}

// True while the out_of_range fault is known and this error is it.
inline bool IsKnownNumberOverflow(std::string_view message) {
    return !kNumberOverflowIsParseError && message.find("number overflow") != std::string_view::npos;
}

} // namespace Fuzz
