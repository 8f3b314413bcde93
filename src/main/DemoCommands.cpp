#include "main/DemoCommands.h"

#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "main/ScriptDriver.h"
#include "server/core/GameService.h"

namespace Kestro {
namespace {

using Ostrel::GameHub::GameService;
using Ostrel::GameHub::WebRequestResultPtr;

constexpr size_t kLineLimit = 160;

std::string Shorten(std::string line) {
    if (line.size() > kLineLimit) line = line.substr(0, kLineLimit - 3) + "...";
    return line;
}

// One line per list element (or the whole answer), so a long answer stays readable.
std::string Describe(const nlohmann::json& answer) {
    std::ostringstream out;
    if (answer.is_array()) {
        out << "  " << answer.size() << " entries";
        for (const auto& item : answer) out << "\n  " << Shorten(item.dump());
    } else {
        out << "  " << Shorten(answer.dump());
    }
    return out.str();
}

GameService& Service() {
    static GameService service;
    return service;
}

ScriptDriver::Step Request(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, path;
    in >> verb >> path;
    ScriptDriver::Step step;
    if ((verb != "GET" && verb != "POST") || path.empty() || path[0] != '/') {
        output("  usage: request GET|POST /path");
        return step;
    }
    auto done = std::make_shared<bool>(false);
    auto method = verb == "GET" ? GameService::Method::GET : GameService::Method::POST;
    try {
        Service().SendRequestAsync<Ostrel::GameHub::Empty, nlohmann::json>(
            method, path, std::nullopt, std::nullopt,
            [done, output](const WebRequestResultPtr&, const std::optional<nlohmann::json>& answer) {
                *done = true;
                output(answer ? "  answer:\n" + Describe(*answer) : "  answer: (empty)");
            },
            [done, output](const WebRequestResultPtr&, const std::string& failure) {
                *done = true;
                output("  failed: " + failure);
            });
    } catch (const std::exception& e) {
        output(std::string("  failed: ") + e.what());
        return step;
    }
    step.doneWhen = [done] { return *done; };
    return step;
}

} // namespace

void RegisterServerScriptCommands() { ScriptDriver::RegisterExtension("request", Request); }

} // namespace Kestro
