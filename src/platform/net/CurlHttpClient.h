#pragma once
// HttpClient over libcurl's multi interface, driven by one worker thread that the client owns.
// Threads: Send may be called from any thread. Every completion runs on the worker thread, one at
// a time; a completion must not destroy or shut down its own client. After Shutdown (or during
// destruction) a Send completes at once as Cancelled, on the caller's thread.
// Connections are kept and reused between requests to the same host. TLS peer and host
// verification are always on; only http and https addresses are served. Redirects are not
// followed: a 3xx answer reaches the caller as it came. Every exchange has an overall time limit
// and a size limit, the request's own or the client's defaults.
#include "platform/net/HttpClient.h"

#include <chrono>
#include <memory>
#include <string>

namespace Platform::Net {

struct CurlHttpClientSettings {
    // Certificate authorities to trust instead of the system's; for tests with their own CA.
    std::string caFile;
    std::chrono::milliseconds connectTimeout{15000};
    // An exchange that moves no byte for this long is ended as TimedOut.
    std::chrono::seconds stallTimeout{30};
    // For a request that names none of its own: the whole exchange's limit (TimedOut) and the
    // largest answer taken (TooLarge).
    std::chrono::milliseconds defaultTimeout = kDefaultHttpTimeout;
    std::size_t defaultMaxAnswerBytes = kDefaultHttpMaxAnswerBytes;
};

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(CurlHttpClientSettings settings = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(HttpRequest request, HttpCompletion onComplete) override;

    // Ends every outstanding exchange as Cancelled (their completions run before this returns)
    // and joins the worker. Safe to call more than once.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Platform::Net
