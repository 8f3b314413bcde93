/*
 * Gives fixed text for verbs and result kinds, with "?" for a value outside the enum, and looks up
 * a header in an answer by a linear scan.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cctype>

namespace Platform::Net {

std::string_view VerbName(HttpVerb verb) {
    switch (verb) {
    case HttpVerb::Get: return "GET";
    case HttpVerb::Post: return "POST";
    }
    return "?";
}

std::string_view ResultKindName(HttpResultKind kind) {
    switch (kind) {
    case HttpResultKind::Success: return "success";
    case HttpResultKind::ConnectionError: return "connection error";
    case HttpResultKind::ProtocolError: return "protocol error";
    case HttpResultKind::TimedOut: return "timed out";
    case HttpResultKind::Cancelled: return "cancelled";
    case HttpResultKind::TooLarge: return "answer too large";
    }
    return "?";
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    auto same = [name](const std::string& candidate) {
        // The four-iterator form also compares lengths, so "Content" does not match
        // "Content-Type". The bytes go to tolower as unsigned char because a negative value there
        // is undefined.
        return std::equal(candidate.begin(), candidate.end(), name.begin(), name.end(),
                          [](unsigned char a, unsigned char b) {
                              return std::tolower(a) == std::tolower(b);
                          });
    };
    for (const auto& [key, value] : headers)
        if (same(key)) return value;
    return std::nullopt;
}

} // namespace Platform::Net
