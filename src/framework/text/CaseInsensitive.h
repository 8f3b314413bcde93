#pragma once
// Case-insensitive text comparison with ASCII case folding, the one helper every area uses for
// "ignoring case". Bytes outside ASCII compare as they are. Folding is to upper case, so the
// order matches the ordinal ignore-case order of the original platform.
#include <cstddef>
#include <string>
#include <string_view>

namespace Ostrel::Text {

struct CaseInsensitive {
    static char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
    static char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);

    static bool Equals(std::string_view a, std::string_view b);
    // Negative, zero or positive, like a three-way comparison.
    static int Compare(std::string_view a, std::string_view b);
    static std::size_t HashOf(std::string_view text);

    // Function objects for std::map / std::set and std::unordered_map / std::unordered_set; all
    // are transparent, so lookups take a std::string_view without a copy.
    struct Less {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }
    };
    struct EqualTo {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return Equals(a, b); }
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return HashOf(text); }
    };
};

} // namespace Ostrel::Text
