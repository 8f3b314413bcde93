#pragma once
// The kestro program's command line.
#include <optional>
#include <string>
#include <vector>

namespace Kestro {

struct ProgramOptions {
    std::string configFile;
    std::string dataDir;
    std::string scriptFile;
    std::string caFile;
    std::string testHostsCert;
    std::optional<long long> frames;
    std::optional<double> seconds;
    bool help = false;
};

struct ParseResult {
    ProgramOptions options;
    std::string error; // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// The options and every script command registered so far (RegisterScriptCommands first).
std::string UsageText();

} // namespace Kestro
