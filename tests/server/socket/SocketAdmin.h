#pragma once
// Drives the simulator's live socket through its admin routes (see tests/peer/socket-endpoint.js)
// (plain libcurl calls through the simulator's admin client). Calls block, bounded by a short time-out, and raise
// std::runtime_error when the simulator does not answer as expected.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/SimulatorAdmin.h"

namespace SocketTest {

class SocketAdmin {
public:
    // baseUrl: "http(s)://127.0.0.1:<port>"; caFile trusts a test CA.
    explicit SocketAdmin(std::string baseUrl, std::string caFile = {});

    // Emits the event to every connected client; returns how many got it.
    int Push(const std::string& event, nlohmann::json payload, bool withSocketId = false,
             const std::string& then = {});
    // Writes these text frames as they are on every connection.
    void RawFrames(const nlohmann::json& frames);
    void EndConnections(const std::string& how); // "kick" or "drop"
    void Refuse(int count);
    // Makes the simulator accept this session hash (for a new player), as if it had signed in.
    void IssueSession(const std::string& hash);
    // The next count namespace joins get a connect error, as from a middleware.
    void RefuseNamespace(int count);
    // Why each connection ended on the server, oldest first.
    std::vector<std::string> Disconnects() const;
    nlohmann::json Handshakes() const;
    int Connected() const;
    // The current connections never answer the client's closing handshake.
    void StallClose();
    // Engine.IO connections still open, closing ones too.
    int Transports() const;

private:
    nlohmann::json Call(const std::string& method, const std::string& path, const nlohmann::json& body) const;

    TestSupport::SimulatorAdmin admin_;
};

} // namespace SocketTest
