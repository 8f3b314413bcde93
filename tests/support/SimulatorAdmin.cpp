/*
 * Controls a simulator over its HTTP admin interface and reads back the requests it recorded. A
 * test builds a SimulatorAnswer with Json or Text and chained setters, registers it through Route,
 * runs the code under test and then inspects Requests. These operations and Reset share Call,
 * which does one blocking curl transfer with a fresh handle. Transport failures and unexpected
 * statuses both surface as std::runtime_error.
 */
#include "support/SimulatorAdmin.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>
#include <strings.h>

namespace TestSupport {
namespace {

// curl may deliver a reply in several pieces, so each is appended. Returning any other count would
// make curl abort the transfer.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

} // namespace

SimulatorAnswer SimulatorAnswer::Json(nlohmann::json body, int status) {
    SimulatorAnswer answer;
    answer.json = std::move(body);
    answer.status = status;
    return answer;
}

SimulatorAnswer SimulatorAnswer::Text(std::string body, int status) {
    SimulatorAnswer answer;
    answer.body = std::move(body);
    answer.status = status;
    return answer;
}

// Returns the same answer so that calls can be chained; setting a name again replaces its earlier
// value.
SimulatorAnswer& SimulatorAnswer::Header(std::string name, std::string value) {
    headers[std::move(name)] = std::move(value);
    return *this;
}

SimulatorAnswer& SimulatorAnswer::DelayMs(int milliseconds) {
    delayMs = milliseconds;
    return *this;
}

SimulatorAnswer& SimulatorAnswer::Fault(std::string kind) {
    fault = std::move(kind);
    return *this;
}

SimulatorAnswer& SimulatorAnswer::Gzip() {
    gzip = true;
    return *this;
}

// Names are compared without regard to case, as HTTP requires, and the first match wins when a
// header was sent more than once.
std::optional<std::string> RecordedRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return std::nullopt;
}

SimulatorAdmin::SimulatorAdmin(std::string baseUrl, std::string caFile)
    : baseUrl_(std::move(baseUrl)), caFile_(std::move(caFile)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

// Throws only when the transfer itself fails. An HTTP error status is returned with the reply, so
// each caller checks for the status it expects.
std::pair<long, std::string> SimulatorAdmin::Call(const std::string& method,
                                                  const std::string& path,
                                                  const std::string& body) const {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
    std::string url = baseUrl_ + "/__admin" + path;
    std::string reply;
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for time-outs, which would be unsafe in a test with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 10000L);
    if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    if (method == "POST") {
        // Without this header curl would label the body as form data.
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // curl keeps the pointer and does not copy the body, which must therefore live until the
        // transfer ends. The size set above lets it contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
    CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK)
        throw std::runtime_error("simulator admin " + path + ": " + curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    return {status, reply};
}

void SimulatorAdmin::Route(const std::string& method, const std::string& path,
                           const SimulatorAnswer& answer) {
    nlohmann::json request{{"method", method},       {"path", path},
                           {"status", answer.status}, {"body", answer.body},
                           {"headers", answer.headers}, {"delayMs", answer.delayMs},
                           {"fault", answer.fault}, {"gzip", answer.gzip}};
    // The key is left out for a text answer, so an explicit JSON null body stays distinct from
    // having no JSON body.
    if (answer.json) request["json"] = *answer.json;
    auto [status, reply] = Call("POST", "/routes", request.dump());
    if (status != 204) throw std::runtime_error("simulator refused the route: " + reply);
}

std::vector<RecordedRequest> SimulatorAdmin::Requests() const {
    auto [status, reply] = Call("GET", "/requests", {});
    if (status != 200) throw std::runtime_error("simulator did not list requests: " + reply);
    std::vector<RecordedRequest> out;
    for (const auto& item : nlohmann::json::parse(reply)) {
        RecordedRequest r;
        r.method = item.at("method").get<std::string>();
        r.url = item.at("url").get<std::string>();
        r.path = item.at("path").get<std::string>();
        // A null query leaves r.query unset, so a URL without a query can be told from one whose
        // query is empty.
        if (!item.at("query").is_null()) r.query = item.at("query").get<std::string>();
        // Headers arrive as name and value pairs and stay a list, which preserves their order and
        // repeated names.
        for (const auto& pair : item.at("headers"))
            r.headers.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
        r.body = item.at("body").get<std::string>();
        // Unlike the fields read with at(), which throws when a key is absent, the port falls back
        // to 0.
        r.remotePort = item.value("remotePort", 0);
        out.push_back(std::move(r));
    }
    return out;
}

void SimulatorAdmin::Reset() {
    auto [status, reply] = Call("POST", "/reset", "{}");
    if (status != 204) throw std::runtime_error("simulator did not reset: " + reply);
}

} // namespace TestSupport
