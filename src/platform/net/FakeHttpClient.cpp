/*
 * An HTTP client that answers from a script instead of a network. Answers are queued per verb and
 * path and used up in order; Send either answers at once on the caller's thread or, in on-demand
 * mode, holds the request until it is completed or cancelled by hand. The mutex guards the script,
 * the record of requests and the waiting list, and is released before a completion runs, so a
 * completion may call back in.
 */
#include "platform/net/FakeHttpClient.h"

namespace Platform::Net {

// Query and fragment are dropped, so "/a/b?x=1" is looked up as "/a/b"; an address that ends at
// its host gives "/".
std::string FakeHttpClient::PathOf(const std::string& url) {
    std::size_t start = 0;
    if (auto scheme = url.find("://"); scheme != std::string::npos) {
        start = url.find('/', scheme + 3);
        if (start == std::string::npos) return "/";
    }
    auto end = url.find_first_of("?#", start);
    std::string path = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return path.empty() ? "/" : path;
}

void FakeHttpClient::QueueAnswer(HttpVerb verb, std::string path, HttpResponse answer) {
    std::lock_guard lock(mutex_);
    answers_[{verb, std::move(path)}].push_back(std::move(answer));
}

void FakeHttpClient::QueueAnswer(HttpVerb verb, std::string path, int statusCode,
                                 std::string body) {
    HttpResponse answer;
    answer.statusCode = statusCode;
    answer.body = std::move(body);
    QueueAnswer(verb, std::move(path), std::move(answer));
}

// Called with mutex_ held. An answer is used up even when its body is over the limit and TooLarge
// is returned instead; a body of exactly the limit passes.
HttpResponse FakeHttpClient::TakeAnswer(const HttpRequest& request) {
    std::string path = PathOf(request.url);
    auto found = answers_.find({request.verb, path});
    if (found == answers_.end() || found->second.empty()) {
        HttpResponse missing;
        missing.kind = HttpResultKind::ConnectionError;
        missing.errorMessage =
            "no scripted answer for " + std::string(VerbName(request.verb)) + " " + path;
        return missing;
    }
    HttpResponse answer = std::move(found->second.front());
    found->second.pop_front();
    const std::size_t limit = request.maxAnswerBytes.value_or(kDefaultHttpMaxAnswerBytes);
    if (answer.kind == HttpResultKind::Success && answer.body.size() > limit) {
        HttpResponse refused;
        refused.kind = HttpResultKind::TooLarge;
        refused.errorMessage = "the answer is larger than " + std::to_string(limit) + " bytes";
        return refused;
    }
    return answer;
}

void FakeHttpClient::Send(HttpRequest request, HttpCompletion onComplete) {
    std::unique_lock lock(mutex_);
    requests_.push_back(request);
    if (mode_ == Mode::OnDemand) {
        waiting_.push_back(Waiting{std::move(request), std::move(onComplete)});
        return;
    }
    HttpResponse answer = TakeAnswer(request);
    lock.unlock();
    if (onComplete) onComplete(std::move(answer));
}

std::vector<HttpRequest> FakeHttpClient::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t FakeHttpClient::PendingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool FakeHttpClient::CompleteNext() {
    std::unique_lock lock(mutex_);
    if (waiting_.empty()) return false;
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    // The answer is chosen now rather than in Send, so one queued after the request was sent still
    // counts.
    HttpResponse answer = TakeAnswer(next.request);
    lock.unlock();
    if (next.done) next.done(std::move(answer));
    return true;
}

// A completion that sends again in on-demand mode adds to the waiting list, and this loop
// completes that request too.
std::size_t FakeHttpClient::CompleteAll() {
    std::size_t count = 0;
    while (CompleteNext()) ++count;
    return count;
}

std::size_t FakeHttpClient::CancelPending() {
    std::deque<Waiting> cancelled;
    {
        std::lock_guard lock(mutex_);
        // With the list swapped out, a request sent by one of these completions is left waiting
        // and not cancelled.
        cancelled.swap(waiting_);
    }
    for (auto& w : cancelled) {
        HttpResponse answer;
        answer.kind = HttpResultKind::Cancelled;
        answer.errorMessage = "cancelled";
        if (w.done) w.done(std::move(answer));
    }
    return cancelled.size();
}

} // namespace Platform::Net
