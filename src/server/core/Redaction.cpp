/*
 * Copies a text from left to right and puts a marker in place of secret values. At each position
 * it tries the query keys first, then the quoted JSON keys, then the caller's own secrets, and
 * copies one character if none applies. Key names and punctuation survive, so the result still
 * shows which value was hidden.
 */
#include "server/core/Redaction.h"

#include <array>
#include <cctype>

namespace Ostrel::GameHub {
namespace {

constexpr std::string_view kHidden = "<redacted>";
// The "=" is part of each key, so "hash=" does not match the start of "hashtag=1".
constexpr std::array<std::string_view, 3> kQueryKeys{"hash=", "hashid=", "userHash="};
constexpr std::array<std::string_view, 2> kBodyKeys{"\"hash\"", "\"userHash\""};

// A key counts only at the start of the text or after a separator, so "rehash=1" is left alone.
// Testing for zero first keeps at - 1 in range.
bool StartsQueryKey(std::string_view text, size_t at) {
    return at == 0 || text[at - 1] == '?' || text[at - 1] == '&';
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// The longest named secret that starts at this place; 0 when none does.
size_t SecretAt(std::string_view text, size_t at, const std::vector<std::string_view>& secrets) {
    size_t longest = 0;
    // The strict comparison skips empty secrets, and substr shortens near the end of the text, so
    // a secret that would run past it cannot match.
    for (auto secret : secrets)
        if (secret.size() > longest && text.substr(at, secret.size()) == secret) longest = secret.size();
    return longest;
}

} // namespace

std::string RedactSecrets(std::string_view text, const std::vector<std::string_view>& secrets) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool done = false;
        for (auto key : kQueryKeys) {
            if (i + key.size() <= text.size() && StartsQueryKey(text, i) && EqualsIgnoringCase(text.substr(i, key.size()), key)) {
                // The key is copied as the text spells it: "?Hash=ab&x=1" becomes
                // "?Hash=<redacted>&x=1".
                out.append(text.substr(i, key.size()));
                out.append(kHidden);
                i += key.size();
                while (i < text.size() && text[i] != '&' && text[i] != '#' && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
                done = true;
                break;
            }
        }
        if (done) continue;
        for (auto key : kBodyKeys) {
            if (i + key.size() <= text.size() && EqualsIgnoringCase(text.substr(i, key.size()), key)) {
                size_t j = i + key.size();
                while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
                // Only a key followed by a colon and an opening quote is treated as a member with
                // a string value.
                if (j < text.size() && text[j] == ':') {
                    ++j;
                    while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
                    if (j < text.size() && text[j] == '"') {
                        // A backslash skips two characters, so an escaped quote does not end the
                        // value: in "a\"b" the scan stops at the last quote.
                        size_t end = j + 1;
                        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
                        out.append(text.substr(i, j + 1 - i));
                        out.append(kHidden);
                        out.push_back('"');
                        // An unterminated value is hidden to the end of the text. The clamp
                        // matters because a trailing backslash can carry end one past the size.
                        i = end < text.size() ? end + 1 : text.size();
                        done = true;
                    }
                }
                // Both keys include their quotes and cannot match at the same place, so the search
                // can stop here.
                break;
            }
        }
        if (done) continue;
        if (size_t length = SecretAt(text, i, secrets); length > 0) {
            out.append(kHidden);
            i += length;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

} // namespace Ostrel::GameHub
