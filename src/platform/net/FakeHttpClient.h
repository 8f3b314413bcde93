#pragma once
// A scripted HttpClient for unit tests: answers are queued per verb and path and every request
// is recorded.
// Threads: in Immediate mode a completion runs inside Send, on the caller's thread; in OnDemand
// mode it runs on the thread that calls CompleteNext, CompleteAll or CancelPending. All methods
// may be called from any thread; completions run outside the client's lock, so they may Send.
#include "platform/net/HttpClient.h"

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Net {

class FakeHttpClient final : public HttpClient {
public:
    enum class Mode { Immediate, OnDemand };

    explicit FakeHttpClient(Mode mode = Mode::OnDemand) : mode_(mode) {}

    // Answers for one verb and path (the address's path, without host and query) are used in
    // the order they were queued. A request with no answer left completes as ConnectionError.
    // A body larger than the request's size limit (or the default one) completes as TooLarge,
    // as a real client ends it.
    void QueueAnswer(HttpVerb verb, std::string path, HttpResponse answer);
    void QueueAnswer(HttpVerb verb, std::string path, int statusCode, std::string body);

    void Send(HttpRequest request, HttpCompletion onComplete) override;

    std::vector<HttpRequest> Requests() const;
    std::size_t PendingCount() const;
    // Answers the oldest waiting request; false when none waits.
    bool CompleteNext();
    // Answers every waiting request, also those sent by the completions it runs.
    std::size_t CompleteAll();
    // Ends every waiting request as Cancelled.
    std::size_t CancelPending();

    // The path part of an address: "http://h:1/a/b?x=1" -> "/a/b".
    static std::string PathOf(const std::string& url);

private:
    struct Waiting {
        HttpRequest request;
        HttpCompletion done;
    };
    HttpResponse TakeAnswer(const HttpRequest& request); // mutex_ held

    const Mode mode_;
    mutable std::mutex mutex_;
    std::map<std::pair<HttpVerb, std::string>, std::deque<HttpResponse>> answers_;
    std::vector<HttpRequest> requests_;
    std::deque<Waiting> waiting_;
};

} // namespace Platform::Net
