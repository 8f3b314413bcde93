/*
 * Offers two script commands that talk to the game-hub server through one shared service object:
 * one sends a single request and prints the JSON answer, the other fetches the configuration
 * groups and prints the state of each. Both start asynchronous work and return a step that polls a
 * flag set by the callbacks, so the script waits until success or failure has been reported. Long
 * answers are cut to a line limit, and the configuration summary gives states rather than
 * contents, apart from two cache numbers.
 */
#include "main/DemoCommands.h"

#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/config/CasinoConfig.h"
#include "main/ScriptDriver.h"
#include "server/api/ConfigAPI.h"
#include "server/core/GameService.h"

namespace Kestro {
namespace {

using Ostrel::GameHub::GameService;
using Ostrel::GameHub::WebRequestResultPtr;

constexpr size_t kLineLimit = 160;

// The limit counts bytes and includes the dots: a line of 160 passes unchanged, while one of 161
// becomes its first 157 bytes plus "...", again 160.
std::string Shorten(std::string line) {
    if (line.size() > kLineLimit) line = line.substr(0, kLineLimit - 3) + "...";
    return line;
}

// One line per list element (or the whole answer), so a long answer stays readable.
std::string Describe(const nlohmann::json& answer) {
    std::ostringstream out;
    // The array [1,2] prints "2 entries" and then one line for each number. An object is not
    // split, even if it holds a long list, so it is cut as one line.
    if (answer.is_array()) {
        out << "  " << answer.size() << " entries";
        for (const auto& item : answer) out << "\n  " << Shorten(item.dump());
    } else {
        out << "  " << Shorten(answer.dump());
    }
    return out.str();
}

// Created on first use and shared by both commands. It has static storage, so the configuration
// pointer that Config captures in a callback still points to something after the handler has
// returned.
GameService& Service() {
    static GameService service;
    return service;
}

ScriptDriver::Step Request(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, path;
    in >> verb >> path;
    ScriptDriver::Step step;
    // Verbs are case-sensitive, so "get" is refused. The empty test comes before the look at the
    // first character, which must be a slash.
    if ((verb != "GET" && verb != "POST") || path.empty() || path[0] != '/') {
        output("  usage: request GET|POST /path");
        return step;
    }
    // Shared ownership is needed because the callbacks and the step's condition are used after
    // this function has returned; a plain local would be gone by then.
    auto done = std::make_shared<bool>(false);
    auto method = verb == "GET" ? GameService::Method::GET : GameService::Method::POST;
    try {
        Service().SendRequestAsync<Ostrel::GameHub::Empty, nlohmann::json>(
            method, path, std::nullopt, std::nullopt,
            [done, output](const WebRequestResultPtr&, const std::optional<nlohmann::json>& answer) {
                *done = true;
                // A request can succeed without a parsed answer, so the optional is tested before
                // it is read.
                output(answer ? "  answer:\n" + Describe(*answer) : "  answer: (empty)");
            },
            [done, output](const WebRequestResultPtr&, const std::string& failure) {
                *done = true;
                output("  failed: " + failure);
            });
    } catch (const std::exception& e) {
        // If sending throws, the step goes back without a condition, so the script does not wait
        // for a callback that may not come.
        output(std::string("  failed: ") + e.what());
        return step;
    }
    step.doneWhen = [done] { return *done; };
    return step;
}

// One line per group: valid, invalid or missing. Values stay out: some are credentials.
std::string Summary(const Assets::Scripts::Config::CasinoConfig& config) {
    // Missing is tested first, because an absent group has no validity flag to read. A group that
    // is present but unusable prints as invalid.
    auto line = [](const Ostrel::Core::ConfigGroupNames& name, const auto& group) {
        return "\n  " + name.ToString() + ": " + (!group ? "missing" : group->configIsValid ? "valid" : "invalid");
    };
    std::string out = "  configuration groups:";
    out += line(ConfigurationGroups::INTERSTITIALS, config.interstitials);
    out += line(ConfigurationGroups::RVA, config.RVA);
    out += line(ConfigurationGroups::VAULT, config.vault);
    out += line(ConfigurationGroups::CACHE, config.cache);
    out += line(ConfigurationGroups::TUTORIAL_LEVELS, config.tutorial_levels);
    out += line(ConfigurationGroups::MACHINE_CONFIG, config.machine_config);
    out += line(ConfigurationGroups::RIGHT_BAR_ORDER, config.right_bar_order);
    out += line(ConfigurationGroups::THEMES, config.themes);
    out += line(ConfigurationGroups::LEANPLUM_API, config.leanplumAPI);
    out += line(ConfigurationGroups::VIP, config.vipRewards);
    out += line(ConfigurationGroups::LEADERBOARD_EVENT, config.eventLeaderboard);
    out += line(ConfigurationGroups::TOS_PP, config.tosPp);
    out += line(ConfigurationGroups::URL_LINKS, config.urlLinks);
    out += line(ConfigurationGroups::LEAP, config.leapConfig);
    out += line(ConfigurationGroups::LEVELUP, config.levelUpConfig);
    out += line(ConfigurationGroups::CONTENT_ASSET_QUALITY, config.contentAssetQuality);
    out += line(ConfigurationGroups::PLAY_N_GO_CONTEXTS, config.playNGoContext);
    out += line(ConfigurationGroups::ACCOUNT_DELETION, config.accountDeletionConfig);
    // The two numbers depend on the cache group being present, not on it being valid, so they can
    // follow a line that calls the group invalid.
    if (config.cache)
        out += "\n  minimum build " + std::to_string(config.cache->MinVersion) + ", new session after " +
               std::to_string(config.cache->NewSessionThreshold) + " s away";
    return out;
}

// Fetches the configuration groups and builds the typed configuration from them.
ScriptDriver::Step Config(const std::string&, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    auto done = std::make_shared<bool>(false);
    auto* family = Service().Config.get();
    try {
        family->FetchConfigGroups(
            [done, output, family] {
                *done = true;
                // The typed configuration is built inside the success callback, once the groups
                // have arrived. It is a temporary that lasts until this output call ends.
                output(Summary(Assets::Scripts::Config::CasinoConfig(family)));
            },
            [done, output](const std::string& failure) {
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

void RegisterServerScriptCommands() {
    ScriptDriver::RegisterExtension(
        "request", {"Server", {{"GET|POST /path", "send one game-hub request and print its answer"}}}, Request);
    // The empty form in the help reflects that this command takes no arguments; its handler
    // ignores the text it is given.
    ScriptDriver::RegisterExtension(
        "config", {"Server", {{"", "fetch the configuration groups and print the typed configuration"}}}, Config);
}

} // namespace Kestro
