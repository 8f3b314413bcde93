#pragma once
// The HTTP client interface of the platform layer.
// Threads: Send may be called from any thread. The completion callback runs on the client's own
// worker thread (see each implementation), never on the caller's; callers that touch game state
// hand the result over to the main thread themselves. Each request ends in exactly one call of
// its completion.
#include <chrono>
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

struct HttpRequest {
    HttpRequest() = default;
    HttpRequest(HttpVerb verb, std::string url, HttpHeaders headers = {}, std::string body = {},
                std::optional<std::chrono::milliseconds> timeout = std::nullopt)
        : verb(verb), url(std::move(url)), headers(std::move(headers)), body(std::move(body)),
          timeout(timeout) {}

    HttpVerb verb = HttpVerb::Get;
    std::string url;
    // Sent exactly as given; the client adds only what HTTP itself needs (Host, Content-Length).
    HttpHeaders headers;
    // Upload bytes; sent only with Post.
    std::string body;
    // Whole-exchange limit for this request; without it only the client's own limits apply.
    std::optional<std::chrono::milliseconds> timeout;
};

enum class HttpResultKind {
    Success,         // an HTTP answer arrived, whatever its status
    ConnectionError, // no connection, TLS refused, or the connection was lost mid-exchange
    ProtocolError,   // the peer did not speak HTTP, or the request itself was unusable
    TimedOut,
    Cancelled,       // the client shut down before the exchange ended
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
