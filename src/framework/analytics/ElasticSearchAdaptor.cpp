/*
 * Queues batches of documents and posts them as newline-delimited JSON from one background thread,
 * which hands each outcome to the batch's callback. CreateIndices fills queue_ and signals wake_;
 * RunSender takes the front batch, has BulkBody build the text, blocks in PendingAnswer::Wait and
 * lets ReadAnswer turn the answer into a Response. mutex_ guards the prefix, the queue, the stop
 * flag and waiting_, while each PendingAnswer has its own mutex for the exchange with the HTTP
 * client. A standard exception while building, sending or reading reaches the callback as
 * Response::Exception.
 */
#include "framework/analytics/ElasticSearchAdaptor.h"

#include "framework/exceptions/Exceptions.h"
#include "platform/json/OutsideJson.h"
#include "platform/log/Log.h"

#include <openssl/rand.h>

#include <array>
#include <cstdio>
#include <limits>
#include <optional>

namespace Ostrel::Analytics {

namespace {

using Platform::Net::HttpResultKind;

// 32 lower-case hexadecimal digits in groups 8-4-4-4-12, a random (version 4) id.
std::string NewGuid() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the secure random source failed");
    // Keeps the low four bits and forces the high ones to 4, the version digit: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // Forces the top two bits to 10, the standard variant, so this group starts with 8, 9, a or b:
    // 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

// Texts that are not valid UTF-8 travel with replacement characters rather than failing the batch.
template <class Json>
std::string Compact(const Json& value) {
    // Indent -1 selects the one-line form; the false leaves non-ASCII characters as UTF-8 instead
    // of escaping them.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The answer as a JSON object, or none; the shared limits for outside text apply.
std::optional<nlohmann::ordered_json> ParseObject(const std::string& body) {
    auto document = Platform::Json::TryParse<nlohmann::ordered_json>(body);
    // Valid JSON that is an array or a bare value also gives none, so ReadAnswer can look up keys
    // at once.
    if (document && document->is_object()) return document;
    return std::nullopt;
}

} // namespace

// The answer to the request being sent. It outlives the adaptor when the client answers late.
struct ElasticSearchAdaptor::PendingAnswer {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Platform::Net::HttpResponse> answer;
    bool abandoned = false;

    void Finish(Platform::Net::HttpResponse response) {
        std::lock_guard lock(mutex);
        answer = std::move(response);
        done.notify_all();
    }
    // Called by the destructor to release a sender blocked in Wait.
    void Abandon() {
        std::lock_guard lock(mutex);
        abandoned = true;
        done.notify_all();
    }
    // None when abandoned first.
    std::optional<Platform::Net::HttpResponse> Wait() {
        std::unique_lock lock(mutex);
        // The predicate also covers a Finish that ran before Wait, for instance when the client
        // answers inside Send.
        done.wait(lock, [this] { return answer.has_value() || abandoned; });
        // An answer that is already in wins over abandonment, so its callback still runs before
        // the sender notices stop_.
        if (!answer) return std::nullopt;
        return std::move(answer);
    }
};

ElasticSearchAdaptor::ElasticSearchAdaptor(std::string endPoint,
                                           std::shared_ptr<Platform::Net::HttpClient> client,
                                           UtcClock utcNow)
    : endPoint_(std::move(endPoint)), client_(std::move(client)),
      utcNow_(utcNow ? std::move(utcNow) : UtcClock([] { return std::chrono::system_clock::now(); })) {
    // Checked before the thread starts, because RunSender uses client_ without a test and
    // unwinding with a joinable thread member would terminate the program.
    if (!client_) throw Exceptions::ArgumentException("ElasticSearchAdaptor needs an HTTP client");
    sender_ = std::thread([this] { RunSender(); });
}

ElasticSearchAdaptor::~ElasticSearchAdaptor() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // The sender sets waiting_ under the same lock as it takes a batch, so it either sees
        // stop_ first or has its PendingAnswer here to abandon. The lock order is mutex_, then the
        // PendingAnswer's mutex.
        if (waiting_) waiting_->Abandon();
        wake_.notify_all();
    }
    // Joined outside the lock, since the sender needs mutex_ to see stop_. A thread cannot join
    // itself, so the adaptor must not be destroyed from within a callback.
    sender_.join();
}

void ElasticSearchAdaptor::SetOption(std::string_view key, std::string_view value) {
    if (key != Option::PREFIX) return;
    std::lock_guard lock(mutex_);
    // Takes effect for queued batches too, because BulkBody reads the prefix when a batch is sent,
    // not when it is queued.
    prefix_ = std::string(value);
}

std::string ElasticSearchAdaptor::Prefix() const {
    std::lock_guard lock(mutex_);
    return prefix_;
}

void ElasticSearchAdaptor::CreateIndices(std::vector<Document> documents, ResponseCallback callback) {
    std::vector<std::string> uids;
    uids.reserve(documents.size());
    // Ids are drawn on the caller's thread, so a failing random source throws to the caller and
    // nothing is queued.
    for (std::size_t i = 0; i < documents.size(); ++i) uids.push_back(NewGuid());
    CreateIndices(std::move(documents), std::move(uids), std::move(callback));
}

void ElasticSearchAdaptor::CreateIndices(std::vector<Document> documents, std::vector<std::string> uids,
                                         ResponseCallback callback) {
    if (uids.size() != documents.size())
        throw Exceptions::ArgumentException("CreateIndices needs one document id per document");
    ServerCallInfo call;
    // RunSender calls the callback without testing it, so an empty one is replaced here.
    call.Callback = callback ? std::move(callback) : ResponseCallback([](Response) {});
    call.Uids = std::move(uids);
    call.DataList = std::move(documents);
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(call));
    wake_.notify_all();
}

std::string ElasticSearchAdaptor::IndexName(std::string_view prefix,
                                            std::chrono::system_clock::time_point utc) {
    // floor rounds towards the past, so instants before 1970 also land on their own day.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(utc)};
    char digits[16];
    // Zero-padded so that names sort by date: prefix "logs" on 5 March 2024 gives
    // "logs-2024.03.05".
    std::snprintf(digits, sizeof digits, "%04d.%02u.%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return std::string(prefix) + "-" + digits;
}

std::string ElasticSearchAdaptor::BulkBody(const ServerCallInfo& call) const {
    // One copy serves the whole batch, so a SetOption call halfway through cannot split it between
    // prefixes.
    const std::string prefix = Prefix();
    std::string body;
    for (std::size_t i = 0; i < call.DataList.size(); ++i) {
        // Compact output never holds a raw line break, so each action stays on its own line.
        nlohmann::ordered_json target;
        // The clock is read for each document, so a batch built across midnight UTC can span two
        // indices.
        target["_index"] = IndexName(prefix, utcNow_());
        target["_type"] = "logs";
        // Indexing by position relies on the size check in CreateIndices.
        target["_id"] = call.Uids[i];
        nlohmann::ordered_json action;
        // With "create" the server refuses an id that already exists in the index instead of
        // overwriting that document.
        action["create"] = std::move(target);
        body += Compact(action);
        body += '\n';
        body += Compact(nlohmann::json(call.DataList[i]));
        // The bulk format wants a line break after the last line as well.
        body += '\n';
    }
    return body;
}

SearchServer::Response ElasticSearchAdaptor::ReadAnswer(const Platform::Net::HttpResponse& answer) {
    Response response;
    if (answer.kind != HttpResultKind::Success) {
        response.Exception = std::make_exception_ptr(SearchServerError(
            answer.kind, 0,
            "search server not reached (" + std::string(Platform::Net::ResultKindName(answer.kind)) +
                "): " + answer.errorMessage));
        return response;
    }
    if (answer.statusCode < 200 || answer.statusCode > 299) {
        response.Exception = std::make_exception_ptr(SearchServerError(
            answer.kind, answer.statusCode,
            "search server answered HTTP " + std::to_string(answer.statusCode)));
        return response;
    }
    response.ReponseCode = answer.statusCode;
    for (const auto& [name, value] : answer.headers) response.Headers[name] = value;
    response.WebResponse::Response = answer.body;

    response.ReponseObject = ParseObject(answer.body);
    // A 2xx answer whose body is not a JSON object is no error: the callback gets the raw body, no
    // Items and no Exception.
    if (!response.ReponseObject) return response;
    auto items = response.ReponseObject->find("items");
    if (items == response.ReponseObject->end() || !items->is_array()) return response;
    // Bulk answers list their items in request order, so Items[i] belongs to document i. Reading
    // stops at the first malformed entry because skipping it would shift the later ones: if the
    // third of five lacks a status, Items holds two.
    for (const auto& element : *items) {
        if (!element.is_object()) break;
        auto create = element.find("create");
        if (create == element.end() || !create->is_object()) break;
        auto status = create->find("status");
        if (status == create->end() || !status->is_number_integer()) break;
        const auto value = status->get<std::int64_t>();
        // Checked before narrowing: 3000000000 is a valid JSON integer but does not fit 32 bits.
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            break;
        response.Items.push_back({static_cast<std::int32_t>(value)});
    }
    return response;
}

void ElasticSearchAdaptor::RunSender() {
    for (;;) {
        ServerCallInfo call;
        // Fresh for each batch, so a late answer cannot be taken for that of another request.
        auto pending = std::make_shared<PendingAnswer>();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            call = std::move(queue_.front());
            queue_.pop_front();
            waiting_ = pending;
        }

        Response response;
        try {
            Platform::Net::HttpRequest request(Platform::Net::HttpVerb::Post, endPoint_ + "/_bulk",
                                               {{"Content-Type", "application/x-ndjson"}},
                                               BulkBody(call));
            // The lambda holds pending and not this, so the client may still call it after the
            // adaptor is gone.
            client_->Send(std::move(request),
                          [pending](Platform::Net::HttpResponse answer) { pending->Finish(std::move(answer)); });
            auto answer = pending->Wait();
            if (!answer) return;
            response = ReadAnswer(*answer);
        } catch (const std::exception&) {
            response = Response{};
            response.Exception = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            waiting_.reset();
        }

        try {
            // Runs with no lock held, so a callback may itself call CreateIndices or SetOption.
            call.Callback(std::move(response));
        } catch (const std::exception& error) {
            // Logged and swallowed to keep the loop going; an exception leaving the thread
            // function would end the program.
            Platform::Log::Error(std::string("Unhandled exception in a search server callback: ") +
                                 error.what());
        }
    }
}

} // namespace Ostrel::Analytics
