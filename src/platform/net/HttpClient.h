#pragma once
// The HTTP client interface of the platform layer.
// Threads: Send may be called from any thread. The completion callback runs on the client's own
// worker thread (see each implementation), never on the caller's; callers that touch game state
// hand the result over to the main thread themselves. Each request ends in exactly one call of
// its completion.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Net {

enum class HttpVerb { Get, Post };

std::string_view VerbName(HttpVerb verb);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What a client allows one exchange when the request names no limit of its own: an answer that
// never ends, or never stops growing, would otherwise hold a worker and memory for ever.
inline constexpr std::chrono::milliseconds kDefaultHttpTimeout{120000};
inline constexpr std::size_t kDefaultHttpMaxAnswerBytes = 64u << 20;

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(HttpVerb verb, std::string url, HttpHeaders headers = {}, std::string body = {},
                std::optional<std::chrono::milliseconds> timeout = std::nullopt,
                std::optional<std::size_t> maxAnswerBytes = std::nullopt)
        : verb(verb), url(std::move(url)), headers(std::move(headers)), body(std::move(body)),
          timeout(timeout), maxAnswerBytes(maxAnswerBytes) {}

    HttpVerb verb = HttpVerb::Get;
    std::string url;
    // Sent exactly as given; the client adds only what HTTP itself needs (Host, Content-Length).
    HttpHeaders headers;
    // Upload bytes; sent only with Post.
    std::string body;
    // Whole-exchange limit for this request; without it the client's default applies.
    std::optional<std::chrono::milliseconds> timeout;
    // Largest answer (headers and decoded body) taken; without it the client's default applies.
    std::optional<std::size_t> maxAnswerBytes;
};

enum class HttpResultKind {
    Success,         // an HTTP answer arrived, whatever its status
    ConnectionError, // no connection, TLS refused, or the connection was lost mid-exchange
    ProtocolError,   // the peer did not speak HTTP, or the request itself was unusable
    TimedOut,        // the request's or the client's overall time limit, or a stall
    Cancelled,       // the client shut down before the exchange ended
    TooLarge,        // the answer outgrew the request's or the client's size limit
};

std::string_view ResultKindName(HttpResultKind kind);

struct HttpResponse {
    HttpResultKind kind = HttpResultKind::Success;
    int statusCode = 0;
    std::string body;
    HttpHeaders headers;
    // Empty on Success; a readable reason otherwise.
    std::string errorMessage;

    // First header of that name, compared without regard to case.
    std::optional<std::string> Header(std::string_view name) const;
};

using HttpCompletion = std::function<void(HttpResponse)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void Send(HttpRequest request, HttpCompletion onComplete) = 0;
};

} // namespace Platform::Net
