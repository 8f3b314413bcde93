#include "SocketAdmin.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace SocketTest {
namespace {

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

} // namespace

SocketAdmin::SocketAdmin(std::string baseUrl, std::string caFile)
    : baseUrl_(std::move(baseUrl)), caFile_(std::move(caFile)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

nlohmann::json SocketAdmin::Call(const std::string& method, const std::string& path,
                                 const nlohmann::json& body) const {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
    const std::string url = baseUrl_ + "/__admin" + path;
    const std::string text = body.dump();
    std::string reply;
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 10000L);
    if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    if (method == "POST") {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(text.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, text.c_str());
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
    CURLcode code = curl_easy_perform(e);
    if (code != CURLE_OK) throw std::runtime_error("socket admin " + path + ": " + curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300) throw std::runtime_error("socket admin " + path + " answered " + std::to_string(status) + ": " + reply);
    return reply.empty() ? nlohmann::json() : nlohmann::json::parse(reply);
}

int SocketAdmin::Push(const std::string& event, nlohmann::json payload, bool withSocketId, const std::string& then) {
    nlohmann::json body{{"event", event}, {"payload", std::move(payload)}, {"withSocketId", withSocketId}};
    if (!then.empty()) body["then"] = then;
    return Call("POST", "/push", body).at("delivered").get<int>();
}

void SocketAdmin::RawFrames(const nlohmann::json& frames) { Call("POST", "/socket/raw", {{"frames", frames}}); }

void SocketAdmin::EndConnections(const std::string& how) { Call("POST", "/socket/disconnect", {{"how", how}}); }

void SocketAdmin::Refuse(int count) { Call("POST", "/socket/refuse", {{"count", count}}); }

nlohmann::json SocketAdmin::Handshakes() const { return Call("GET", "/socket/handshakes", nullptr); }

int SocketAdmin::Connected() const { return Call("GET", "/socket/clients", nullptr).at("connected").get<int>(); }

} // namespace SocketTest
