/*
 * Plays the notices and calls that a phone's system sends the app, so that a script can set them
 * off. Each command checks its arguments first, then looks up the running engine or the framework
 * root and makes its call straight away. The steps returned are empty, so the script goes on
 * without waiting for what the call sets in motion.
 */
#include "main/PlatformCommands.h"

#include "framework/core/OstrelManager.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"

namespace Kestro {
namespace {

using Ostrel::Core::OstrelManager;
using Step = ScriptDriver::Step;
using Output = ScriptDriver::Output;

// Each command needs the running engine; false (with a line) when there is none.
Platform::Engine* RunningEngine(const Output& output) {
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine) output("  no engine is running");
    return engine;
}

Step Focus(const std::string& args, const Output& output) {
    // The whole argument text must match, so "lost now" is refused. After this test only two
    // values are left, and comparing with "regained" is enough to get the flag.
    if (args != "lost" && args != "regained") {
        output("  usage: focus lost | focus regained");
        return {};
    }
    if (auto* engine = RunningEngine(output)) engine->SetFocus(args == "regained");
    return {};
}

// Serves both commands; the flag chooses the usage line as well as the state handed to the engine.
Step PauseOrResume(bool paused, const std::string& args, const Output& output) {
    if (!args.empty()) {
        output(paused ? "  usage: pause" : "  usage: resume");
        return {};
    }
    if (auto* engine = RunningEngine(output)) engine->SetPaused(paused);
    return {};
}

Step MemoryWarning(const std::string& args, const Output& output) {
    if (!args.empty()) {
        output("  usage: memory-warning");
        return {};
    }
    auto* engine = RunningEngine(output);
    if (!engine) return {};
    // The engine hears of it first, then the root. Without an engine neither is called; without a
    // root only the second call is left out, and no line is printed for it.
    engine->LowMemory();
    // The native layer also hands the warning to the framework root.
    if (auto* root = OstrelManager::Instance()) root->HandleMemoryWarning();
    return {};
}

Step DeepLink(const std::string& args, const Output& output) {
    if (args.empty()) {
        output("  usage: deeplink URL");
        return {};
    }
    // The link is passed on as one piece, not split into words.
    if (auto* engine = RunningEngine(output)) engine->ActivateDeepLink(args);
    return {};
}

Step Native(const std::string& args, const Output& output) {
    if (args.empty()) {
        output("  usage: native {\"cmd\":\"name\",\"args\":[...]}");
        return {};
    }
    // This command goes to the framework root and does not look for an engine, so the root is the
    // only thing it checks for. The text is handed over unparsed.
    auto* root = OstrelManager::Instance();
    if (!root) {
        output("  no framework root yet");
        return {};
    }
    // Failures are logged by the root itself, as for a real native command.
    root->NativeToEngineExecute(args);
    return {};
}

} // namespace

void RegisterPlatformScriptCommands() {
    ScriptDriver::RegisterExtension("focus", {"Platform", {{"lost|regained", "the app loses or regains the focus"}}}, Focus);
    // An extension's function gets only the arguments and the output, so small lambdas here and
    // below supply the flag that tells pause from resume.
    ScriptDriver::RegisterExtension("pause", {"Platform", {{"", "the app is paused"}}},
                                    [](const std::string& a, const Output& o) { return PauseOrResume(true, a, o); });
    ScriptDriver::RegisterExtension("resume", {"Platform", {{"", "the app resumes"}}},
                                    [](const std::string& a, const Output& o) { return PauseOrResume(false, a, o); });
    ScriptDriver::RegisterExtension("memory-warning", {"Platform", {{"", "the system warns of low memory"}}},
                                    MemoryWarning);
    ScriptDriver::RegisterExtension("deeplink", {"Platform", {{"URL", "the system activates this deep link"}}}, DeepLink);
    ScriptDriver::RegisterExtension(
        "native", {"Platform", {{"{\"cmd\":\"name\",\"args\":[...]}", "the native side sends this command"}}}, Native);
}

} // namespace Kestro
