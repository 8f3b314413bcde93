/*
 * Hands out an ElasticSearchAdaptor behind the base type and turns the single-document call into a
 * batch call. Both batch methods throw here, so a usable sender has to override them.
 */
#include "framework/analytics/SearchServer.h"

#include "framework/analytics/ElasticSearchAdaptor.h"
#include "framework/exceptions/Exceptions.h"

namespace Ostrel::Analytics {

std::unique_ptr<SearchServer> SearchServer::Create(std::string endPoint,
                                                   std::shared_ptr<Platform::Net::HttpClient> client) {
    return std::make_unique<ElasticSearchAdaptor>(std::move(endPoint), std::move(client));
}

// CreateIndices is virtual, so the one-element batch reaches the override of the actual object. No
// document id is passed, so the caller has none to repeat if it sends the document again.
void SearchServer::CreateIndex(Document document, ResponseCallback callback) {
    std::vector<Document> documents;
    documents.push_back(std::move(document));
    CreateIndices(std::move(documents), std::move(callback));
}

void SearchServer::SetOption(std::string_view, std::string_view) {}

void SearchServer::CreateIndices(std::vector<Document>, ResponseCallback) {
    throw Exceptions::InvalidOperationException(
        "Do not use SearchServer class directly. Obtain instance with SearchServer.Create().");
}

void SearchServer::CreateIndices(std::vector<Document>, std::vector<std::string>, ResponseCallback) {
    throw Exceptions::InvalidOperationException(
        "Do not use SearchServer class directly. Obtain instance with SearchServer.Create().");
}

} // namespace Ostrel::Analytics
