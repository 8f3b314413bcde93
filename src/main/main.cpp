#include <cstdio>
#include <iostream>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "main/FrameLoop.h"
#include "main/ProgramOptions.h"
#include "main/ScriptDriver.h"
#include "main/Wiring.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/storage/TextFile.h"

int main(int argc, char** argv) {
    using namespace Kestro;
#ifdef __GLIBC__
    // No fast bins: replies and bundle manifests are parsed into many small blocks on the pool
    // threads, and with fast bins every larger block asked for after them (a bundle's bytes, an
    // icon) first merges all those freed blocks again. The per-thread cache still serves small
    // blocks at once.
    mallopt(M_MXFAST, 0);
#endif
    // Before the usage text, which lists the script commands.
    RegisterScriptCommands();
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

    ScriptDriver script;
    bool hasScript = !options.scriptFile.empty();
    if (hasScript) {
        auto text = Platform::ReadTextFile(options.scriptFile);
        if (!text) {
            std::cerr << "kestro: cannot read script " << options.scriptFile << "\n";
            return 2;
        }
        std::string error;
        if (!ScriptDriver::Parse(*text, script, error)) {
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
