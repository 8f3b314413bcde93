#pragma once
// A search server that stores documents in daily indices. Obtain one with Create; the base class
// itself only forwards CreateIndex and refuses CreateIndices.
// Threads: see ElasticSearchAdaptor; the callbacks of Create* run on its sender thread.
#include "framework/web/WebResponse.h"
#include "platform/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Analytics {

// Why a call to the search server did not succeed: no answer (Kind says why, Status is 0) or an
// answer with an error status (Kind is Success, Status the HTTP status).
class SearchServerError : public std::runtime_error {
public:
    SearchServerError(Platform::Net::HttpResultKind kind, int status, const std::string& message)
        : std::runtime_error(message), kind_(kind), status_(status) {}
    Platform::Net::HttpResultKind Kind() const { return kind_; }
    int Status() const { return status_; }

private:
    Platform::Net::HttpResultKind kind_;
    int status_;
};

class SearchServer {
public:
    // One document: member names to JSON values.
    using Document = std::map<std::string, nlohmann::json>;

    // The body text is reached as response.WebResponse::Response: the record's own name hides it.
    struct Response : Web::WebResponse {
        struct Item {
            // The create status of one document.
            std::int32_t Status = 0;
        };
        std::vector<Item> Items;
    };

    using ResponseCallback = std::function<void(Response)>;

    // The bulk sender for that end point; its sender thread runs from now on.
    static std::unique_ptr<SearchServer> Create(std::string endPoint,
                                                std::shared_ptr<Platform::Net::HttpClient> client);

    virtual ~SearchServer() = default;

    void CreateIndex(Document document, ResponseCallback callback);

    // Does nothing here.
    virtual void SetOption(std::string_view key, std::string_view value);
    // Raises InvalidOperationException here: only the senders of Create store documents.
    virtual void CreateIndices(std::vector<Document> documents, ResponseCallback callback);
    // The same with the caller's document ids, one per document, so that sending a batch again
    // cannot store a document twice: the server refuses to create an id it already holds.
    virtual void CreateIndices(std::vector<Document> documents, std::vector<std::string> uids,
                               ResponseCallback callback);
};

} // namespace Ostrel::Analytics
