#pragma once
// URL escaping of query components. Escaping leaves letters, digits and "-", "_", ".", "~" as
// they are, writes a space as "+" and every other byte (reserved characters, controls, the bytes
// of non-ASCII UTF-8) as "%" and two upper-case hexadecimal digits. Unescaping reads "+" as a
// space and "%" with two hexadecimal digits of either case as that byte; a "%" not followed by
// two hexadecimal digits stays as it is.
//
// A path segment is escaped the same way except that a space becomes "%20"; a segment that is
// exactly "." or ".." has its dots escaped too, so an id can never climb out of its place in a
// path or start a query or fragment.
#include <string>
#include <string_view>

namespace Ostrel::Web {

struct UrlEncoding {
    static std::string EscapeQueryComponent(std::string_view text);
    static std::string EscapePathSegment(std::string_view text);
    static std::string Unescape(std::string_view text);
};

} // namespace Ostrel::Web
