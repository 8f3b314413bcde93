#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "main/FrameLoop.h"
#include "main/ProgramOptions.h"
#include "main/ScriptDriver.h"
#include "main/Wiring.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

int main(int argc, char** argv) {
    using namespace Kestro;
    ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "kestro: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    const ProgramOptions& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }

    RegisterScriptCommands();
    ScriptDriver script;
    bool hasScript = !options.scriptFile.empty();
    if (hasScript) {
        std::ifstream in(options.scriptFile);
        std::error_code ec;
        if (!in || std::filesystem::is_directory(options.scriptFile, ec)) {
            std::cerr << "kestro: cannot read script " << options.scriptFile << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!ScriptDriver::Parse(text.str(), script, error)) {
            std::cerr << "kestro: " << error << "\n";
            return 2;
        }
    }

    Platform::SystemClock clock;
    Platform::Engine engine(clock);
    std::string setupError;
    if (!SetUpClient(engine, options, setupError)) {
        std::cerr << "kestro: " << setupError << "\n";
        return 1;
    }
    FrameLimits limits{options.frames, options.seconds};
    auto print = [](const std::string& line) {
        std::cout << line << (line.empty() || line.back() != '\n' ? "\n" : "") << std::flush;
    };
    RunFrameLoop(engine, limits, hasScript ? &script : nullptr, print);
    if (!engine.QuitRequested()) engine.Quit();
    int exitCode = ClientExitCode(engine);
    ShutDownClient(engine);
    return exitCode;
}
