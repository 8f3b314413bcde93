/*
 * Folds, compares and hashes text byte by byte with ASCII-only case rules. Equals goes through
 * Compare, and HashOf folds with the same ToUpper, which keeps equality, order and hash in
 * agreement; a change to the folding must reach all of them.
 */
#include "framework/text/CaseInsensitive.h"

#include <algorithm>
#include <cstdint>

namespace Ostrel::Text {

std::string CaseInsensitive::ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpper(c);
    return out;
}

std::string CaseInsensitive::ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToLower(c);
    return out;
}

bool CaseInsensitive::Equals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Compare(a, b) == 0;
}

int CaseInsensitive::Compare(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes above 127 sort after ASCII even where char is signed.
        auto x = static_cast<unsigned char>(ToUpper(a[i]));
        auto y = static_cast<unsigned char>(ToUpper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // With an equal common part the shorter text comes first: "ab" before "ABC".
    return a.size() < b.size() ? -1 : 1;
}

std::size_t CaseInsensitive::HashOf(std::string_view text) {
    // FNV-1a over the folded bytes: equal texts under Equals hash equal without a folded copy.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(ToUpper(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

} // namespace Ostrel::Text
