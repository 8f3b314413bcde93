/*
 * Escapes text byte by byte for a query component or a path segment, and reads escaped text back.
 * Both escapers share one set of plain characters and one "%XX" writer, and differ in how they
 * treat a space and dot segments. As "%" and "+" are themselves escaped, Unescape restores the
 * output of either one exactly.
 */
#include "framework/web/UrlEncoding.h"

namespace Ostrel::Web {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// The digit's value, or -1 for any other character, which Unescape uses as its test for a valid
// escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The high four bits come first: "/" is 0x2F, so it gives digits[2] and digits[15], "%2F". The
// byte must be unsigned, or the shift could give a negative index.
void AppendEscaped(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
}

} // namespace

std::string UrlEncoding::EscapeQueryComponent(std::string_view text) {
    std::string out;
    // A lower bound only, as an escaped byte takes three characters.
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c))
            out.push_back(ch);
        else if (c == ' ')
            out.push_back('+');
        else
            AppendEscaped(out, c);
    }
    return out;
}

std::string UrlEncoding::EscapePathSegment(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // "." and ".." are dot segments that clients and servers resolve away.
    bool dotSegment = text == "." || text == "..";
    // The dots are escaped only when they are the whole segment: ".." becomes "%2E%2E", while
    // "a..b" stays as it is.
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c) && !dotSegment)
            out.push_back(ch);
        else
            AppendEscaped(out, c);
    }
    return out;
}

std::string UrlEncoding::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            // Skips the two digits just read; the loop's own step passes the "%". Decoded bytes
            // are not read again, so "%2541" gives "%41" and not "A".
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace Ostrel::Web
