/*
 * Runs HTTP exchanges on one worker thread around a libcurl multi handle. Send queues a job and
 * wakes the worker, which turns it into a Transfer, hands it to libcurl and, when libcurl reports
 * the end, builds the response and runs the completion. The queue and the two stop flags are
 * shared under the mutex; the map of active transfers belongs to the worker alone. Completions run
 * without the mutex held, so one may call Send again. Shutdown has to join the worker before it
 * frees the multi handle.
 */
#include "platform/net/CurlHttpClient.h"

#include "platform/log/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Platform::Net {
namespace {

void EnsureCurlGlobalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// CR or LF would split a header into extra lines, and a NUL would cut the text short once it is
// passed on as a C string. NUL needs its own search because a C string literal ends at one.
bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos;
}

bool SameName(const std::string& a, const char* b) {
    return curl_strequal(a.c_str(), b) != 0;
}

// An HTTP error status such as 404 is still CURLE_OK and so Success, because the exchange itself
// worked. Codes not listed, among them failed lookups, refused connections and TLS errors, fall to
// ConnectionError.
HttpResultKind KindOf(CURLcode code) {
    switch (code) {
    case CURLE_OK: return HttpResultKind::Success;
    case CURLE_OPERATION_TIMEDOUT: return HttpResultKind::TimedOut;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_UNKNOWN_OPTION: return HttpResultKind::ProtocolError;
    default: return HttpResultKind::ConnectionError;
    }
}

struct Job {
    HttpRequest request;
    HttpCompletion done;
};

// An exception escaping a completion on the worker thread would end the process, so it is logged
// and goes no further. An empty completion is allowed.
void Complete(HttpCompletion& done, HttpResponse response) {
    if (!done) return;
    try {
        done(std::move(response));
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("HTTP completion raised a non-standard exception");
    }
}

HttpResponse Failure(HttpResultKind kind, std::string message) {
    HttpResponse response;
    response.kind = kind;
    response.errorMessage = std::move(message);
    return response;
}

// One exchange in flight; owned by the worker.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    char error[CURL_ERROR_SIZE] = {};
    // Header lines and decoded body bytes draw on this one budget, so a small compressed answer
    // cannot unpack past it.
    std::size_t maxAnswerBytes = 0;
    std::size_t answerBytes = 0;
    bool tooLarge = false;

    // Counts what arrives against the limit; false (the exchange is ended) once it is passed.
    bool Take(std::size_t bytes) {
        // The subtraction cannot wrap because answerBytes never exceeds maxAnswerBytes, whereas
        // adding bytes first could. With a limit of 100 and 90 taken, 10 more pass and 11 are
        // refused.
        if (bytes > maxAnswerBytes - answerBytes) {
            tooLarge = true;
            return false;
        }
        answerBytes += bytes;
        return true;
    }

    // The easy handle still points at the header list, so it is freed first.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Returning less than was handed over ends the exchange.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        if (!t->Take(size * count)) return 0;
        t->response.body.append(data, size * count);
        return size * count;
    }

    // libcurl hands over one complete header line per call. A line without a colon, such as the
    // blank one that ends the block, is counted but not stored.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        if (!t->Take(size * count)) return 0;
        auto& headers = t->response.headers;
        std::string_view line(data, size * count);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        // A status line starts a new header block (after a 1xx answer, for instance).
        if (line.starts_with("HTTP/")) {
            headers.clear();
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            auto value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        return size * count;
    }
};

} // namespace

struct CurlHttpClient::Impl {
    CurlHttpClientSettings settings;
    CURLM* multi = nullptr;
    std::thread worker;

    std::mutex mutex;
    std::vector<Job> pending;   // guarded by mutex
    bool accepting = true;      // guarded by mutex
    bool stopRequested = false; // guarded by mutex
    std::once_flag shutdownOnce;

    // Worker-only state.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;

    std::unique_ptr<Transfer> Prepare(Job job, std::string& problem);
    void Start(Job job);
    void Finish(CURL* easy, CURLcode code);
    void Run();
};

// Returns null with the reason in problem when the job cannot be sent. The job moves into the
// heap-allocated Transfer first because libcurl keeps pointers into that object until the exchange
// ends.
std::unique_ptr<Transfer> CurlHttpClient::Impl::Prepare(Job job, std::string& problem) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    const HttpRequest& request = t->job.request;
    if (HasLineBreak(request.url)) {
        problem = "request address contains a line break";
        return nullptr;
    }
    t->easy = curl_easy_init();
    if (!t->easy) {
        problem = "could not create a transfer";
        return nullptr;
    }
    CURL* e = t->easy;
    bool ownContentType = false;
    for (const auto& [name, value] : request.headers) {
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos) {
            problem = "request header '" + name + "' is not a valid header";
            return nullptr;
        }
        if (SameName(name, "Content-Type")) ownContentType = true;
        // "Name;" is libcurl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    // Suppress what libcurl would add on its own so only our headers travel.
    t->headers = curl_slist_append(t->headers, "Accept:");
    t->headers = curl_slist_append(t->headers, "Expect:");
    // For a POST libcurl would otherwise add its form-data Content-Type; an entry with nothing
    // after the colon removes it.
    if (!ownContentType) t->headers = curl_slist_append(t->headers, "Content-Type:");

    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Requests are small and answered at once; never hold one back for the peer's acknowledgement.
    curl_easy_setopt(e, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stallTimeout.count()));
    const auto timeout = request.timeout.value_or(settings.defaultTimeout);
    // libcurl reads 0 as no time limit, so a zero or negative timeout becomes 1 ms, and a huge one
    // is held to what a long can carry.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::clamp<std::chrono::milliseconds::rep>(
                         timeout.count(), 1, std::numeric_limits<long>::max())));
    t->maxAnswerBytes = request.maxAnswerBytes.value_or(settings.defaultMaxAnswerBytes);
    // Refuses early an answer that announces a larger body; the counting above catches the rest.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<std::size_t>(
                                                       t->maxAnswerBytes, std::numeric_limits<curl_off_t>::max())));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    // Large replies (game lists, navigation) shrink about tenfold; libcurl decodes them.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "gzip");
    if (request.verb == HttpVerb::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The explicit size lets the body hold NUL bytes. CURLOPT_POSTFIELDS does not copy, so the
        // body has to stay in the transfer's own job.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    return t;
}

void CurlHttpClient::Impl::Start(Job job) {
    std::string problem;
    // Copied before Prepare takes the job, since a failed Prepare destroys the job together with
    // its completion.
    auto done = job.done;
    auto t = Prepare(std::move(job), problem);
    if (!t) {
        Complete(done, Failure(HttpResultKind::ProtocolError, problem));
        return;
    }
    CURLMcode added = curl_multi_add_handle(multi, t->easy);
    if (added != CURLM_OK) {
        Complete(t->job.done, Failure(HttpResultKind::ConnectionError,
                                      std::string("could not start the exchange: ") +
                                          curl_multi_strerror(added)));
        return;
    }
    CURL* easy = t->easy;
    active.emplace(easy, std::move(t));
}

void CurlHttpClient::Impl::Finish(CURL* easy, CURLcode code) {
    auto found = active.find(easy);
    if (found == active.end()) return;
    std::unique_ptr<Transfer> t = std::move(found->second);
    active.erase(found);
    // Has to come before t.reset() frees the handle. It may invalidate libcurl's message, which is
    // why the result code arrives here by value.
    curl_multi_remove_handle(multi, easy);

    HttpResponse response = std::move(t->response);
    response.kind = KindOf(code);
    // Passing the limit in a callback ends as a write error, so the flag tells it apart;
    // CURLE_FILESIZE_EXCEEDED means the announced length was too big. What had arrived is dropped,
    // as on other failures, so the caller gets no partial answer.
    if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.kind = HttpResultKind::TooLarge;
        response.errorMessage = "the answer is larger than " + std::to_string(t->maxAnswerBytes) + " bytes";
        response.statusCode = 0;
        response.body.clear();
        response.headers.clear();
    } else if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.statusCode = static_cast<int>(status);
    } else {
        response.errorMessage = t->error[0] ? std::string(t->error) : curl_easy_strerror(code);
        response.body.clear();
        response.headers.clear();
    }
    HttpCompletion done = std::move(t->job.done);
    t.reset();
    Complete(done, std::move(response));
}

void CurlHttpClient::Impl::Run() {
    std::vector<Job> batch;
    while (true) {
        {
            // Only the swap is under the lock. Start may run a completion, and one that calls Send
            // would deadlock if the mutex were held.
            std::lock_guard lock(mutex);
            if (stopRequested) break;
            batch.swap(pending);
        }
        for (auto& job : batch) Start(std::move(job));
        batch.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
        }
        // Sleeps until socket activity, a libcurl timer, a wakeup or 1000 ms. A wakeup sent before
        // this call makes it return at once, so a job queued after the swap above does not wait
        // out the second.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    {
        std::lock_guard lock(mutex);
        // Closing the queue and emptying it in one locked step leaves no job without an answer.
        accepting = false;
        batch.swap(pending);
    }
    for (auto& [easy, t] : active) {
        // A completion that calls Send here is answered directly and does not touch active, so the
        // iteration stays valid.
        curl_multi_remove_handle(multi, easy);
        Complete(t->job.done, Failure(HttpResultKind::Cancelled, "the HTTP client shut down"));
    }
    active.clear();
    for (auto& job : batch)
        Complete(job.done, Failure(HttpResultKind::Cancelled, "the HTTP client shut down"));
}

CurlHttpClient::CurlHttpClient(CurlHttpClientSettings settings) : impl_(std::make_unique<Impl>()) {
    EnsureCurlGlobalInit();
    impl_->settings = std::move(settings);
    impl_->multi = curl_multi_init();
    if (!impl_->multi) {
        impl_->accepting = false;
        Log::Error("HTTP client could not be created; every request will be cancelled");
        return;
    }
    // Started last, so the worker finds the settings and multi handle in place. The raw pointer
    // holds because the destructor joins the thread before impl_ is released.
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

CurlHttpClient::~CurlHttpClient() { Shutdown(); }

void CurlHttpClient::Send(HttpRequest request, HttpCompletion onComplete) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->accepting && !impl_->stopRequested) {
            impl_->pending.push_back(Job{std::move(request), std::move(onComplete)});
            // Under the lock: the worker cannot have left, so the multi handle is alive.
            curl_multi_wakeup(impl_->multi);
            return;
        }
    }
    Complete(onComplete, Failure(HttpResultKind::Cancelled, "the HTTP client shut down"));
}

void CurlHttpClient::Shutdown() {
    // A second caller waits until the first has finished. The worker uses the multi handle until
    // it leaves Run, so the cleanup has to follow the join.
    std::call_once(impl_->shutdownOnce, [impl = impl_.get()] {
        {
            std::lock_guard lock(impl->mutex);
            impl->stopRequested = true;
            if (impl->multi) curl_multi_wakeup(impl->multi);
        }
        if (impl->worker.joinable()) impl->worker.join();
        if (impl->multi) curl_multi_cleanup(impl->multi);
        impl->multi = nullptr;
    });
}

} // namespace Platform::Net
