#pragma once
// Drives the game-hub simulator's admin interface with its own plain libcurl calls, so a test
// never depends on the client it is testing to set the scene. Calls block (bounded by a short
// time-out) and raise std::runtime_error when the simulator does not answer as expected.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

struct SimulatorAnswer {
    static SimulatorAnswer Json(nlohmann::json body, int status = 200);
    static SimulatorAnswer Text(std::string body, int status = 200);
    SimulatorAnswer& Header(std::string name, std::string value);
    SimulatorAnswer& DelayMs(int milliseconds);
    SimulatorAnswer& Fault(std::string kind);
    // Sends the body gzip-encoded with "Content-Encoding: gzip", whatever the request accepts.
    SimulatorAnswer& Gzip();

    int status = 200;
    std::string body;                       // sent as is
    std::optional<nlohmann::json> json;     // sent as JSON, with a JSON content type
    std::map<std::string, std::string> headers;
    int delayMs = 0;
    std::string fault;                      // "", "drop", "truncate", "garbage", "stall"
    bool gzip = false;
};

struct RecordedRequest {
    std::string method;
    std::string url;   // raw path and query as they arrived
    std::string path;
    std::optional<std::string> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int remotePort = 0;

    std::optional<std::string> Header(const std::string& name) const;
};

class SimulatorAdmin {
public:
    // baseUrl: "http://127.0.0.1:<port>" or the https form; caFile trusts a test CA.
    explicit SimulatorAdmin(std::string baseUrl, std::string caFile = {});

    void Route(const std::string& method, const std::string& path, const SimulatorAnswer& answer);
    std::vector<RecordedRequest> Requests() const;
    void Reset();

    // One call of the admin interface: the status and the body of its answer.
    std::pair<long, std::string> Call(const std::string& method, const std::string& path,
                                      const std::string& body) const;

private:

    std::string baseUrl_;
    std::string caFile_;
};

} // namespace TestSupport
