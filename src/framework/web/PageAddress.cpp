/*
 * Decides whether an address may go to the browser, and turns outside text into a form that fits
 * on one log line. The two paths are separate: IsOpenable answers yes or no from the bytes alone,
 * while ForLog trims an address and leaves escaping and cutting to LogForm. No state is kept
 * between calls.
 */
#include "framework/web/PageAddress.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace Ostrel::Web::PageAddress {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

bool IsOpenable(const std::string& address) {
    constexpr std::string_view scheme = "https://";
    if (address.size() <= scheme.size()) return false;
    // The cast matters because std::tolower is undefined for a negative char.
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    size_t hostEnd = address.find_first_of("/?#", scheme.size());
    std::string_view host(address.data() + scheme.size(),
                          (hostEnd == std::string::npos ? address.size() : hostEnd) - scheme.size());
    if (host.empty() || host.find('@') != std::string_view::npos) return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':') return false;
    return std::isalnum(static_cast<unsigned char>(host.front()));
}

std::string LogForm(std::string_view text) {
    constexpr size_t kLongest = 200;
    const std::string_view page = text;
    std::string out;
    for (unsigned char c : page) {
        // The size is tested before a byte is added, so 200 plain bytes pass uncut, and an escape
        // begun at 199 bytes brings the text to 203 before the dots.
        if (out.size() >= kLongest) {
            // Cut here whatever the bytes are; when the cut splits a character, drop its
            // start too, but never more than one character (a run of stray continuation
            // bytes is cut at the limit).
            if (IsContinuation(c)) {
                // Three steps back are enough, since a split UTF-8 character has left at most its
                // first three bytes in out.
                for (size_t back = 1; back <= 3 && back <= out.size(); ++back) {
                    const auto b = static_cast<unsigned char>(out[out.size() - back]);
                    if (!IsContinuation(b)) {
                        if (b >= 0xC0) out.resize(out.size() - back);
                        break;
                    }
                }
            }
            out += "...";
            break;
        }
        if (c < 0x20 || c == 0x7f) {
            // Holds the backslash, the x, two digits and the closing NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string ForLog(const std::string& address) { return LogForm(address.substr(0, address.find_first_of("?#"))); }

} // namespace Ostrel::Web::PageAddress
