/*
 * Turns test actions into single HTTP requests with JSON bodies and reads counts or lists from the
 * replies. Requests go through Call, which raises on an error status, so the callers handle only
 * successful replies. No state is kept here besides the admin client.
 */
#include "SocketAdmin.h"

#include <stdexcept>

namespace SocketTest {

SocketAdmin::SocketAdmin(std::string baseUrl, std::string caFile)
    : admin_(std::move(baseUrl), std::move(caFile)) {}

nlohmann::json SocketAdmin::Call(const std::string& method, const std::string& path,
                                 const nlohmann::json& body) const {
    auto [status, reply] = admin_.Call(method, path, body.dump());
    if (status >= 300)
        throw std::runtime_error("socket admin " + path + " answered " + std::to_string(status) + ": " + reply);
    // An empty reply becomes a null value, which suits commands that ignore the result. Callers
    // that read a field with at() need an object in the reply.
    return reply.empty() ? nlohmann::json() : nlohmann::json::parse(reply);
}

int SocketAdmin::Push(const std::string& event, nlohmann::json payload, bool withSocketId, const std::string& then) {
    nlohmann::json body{{"event", event}, {"payload", std::move(payload)}, {"withSocketId", withSocketId}};
    // The key is left out when there is no follow-up, rather than sent as an empty string.
    if (!then.empty()) body["then"] = then;
    return Call("POST", "/push", body).at("delivered").get<int>();
}

// The nested braces make a JSON object with one key, "frames".
void SocketAdmin::RawFrames(const nlohmann::json& frames) { Call("POST", "/socket/raw", {{"frames", frames}}); }

void SocketAdmin::EndConnections(const std::string& how) { Call("POST", "/socket/disconnect", {{"how", how}}); }

void SocketAdmin::IssueSession(const std::string& hash) { Call("POST", "/sessions", {{"hash", hash}}); }

void SocketAdmin::Refuse(int count) { Call("POST", "/socket/refuse", {{"count", count}}); }

void SocketAdmin::RefuseNamespace(int count) { Call("POST", "/socket/refuse-namespace", {{"count", count}}); }

std::vector<std::string> SocketAdmin::Disconnects() const {
    return Call("GET", "/socket/disconnects", nullptr).get<std::vector<std::string>>();
}

nlohmann::json SocketAdmin::Handshakes() const { return Call("GET", "/socket/handshakes", nullptr); }

int SocketAdmin::Connected() const { return Call("GET", "/socket/clients", nullptr).at("connected").get<int>(); }

// Sends {}, where a null body would be written as the text null.
void SocketAdmin::StallClose() { Call("POST", "/socket/stall-close", nlohmann::json::object()); }

int SocketAdmin::Transports() const { return Call("GET", "/socket/clients", nullptr).at("transports").get<int>(); }

} // namespace SocketTest
