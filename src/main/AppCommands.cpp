/*
 * Adds the app word to the script driver, with subcommands that act on the running application
 * object. Registration hands the driver AppCommand, which looks up the object on each call and
 * picks a handler by the argument text. The state and profile reports print at once and return an
 * empty step. The configuration fetch is asynchronous, so it returns a step whose condition the
 * driver tests until an answer arrives or time runs out.
 */
#include "main/AppCommands.h"

#include <memory>

#include "app/App.h"
#include "main/ScriptDriver.h"
#include "ui/dialogs/PopupManager.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;

// The answer string is shared by both callbacks and the step's condition, so it lives as long as
// any of them. Empty means still pending. Each callback writes a fixed prefix, so even a failure
// with no message gives "failed: " and ends the wait.
ScriptDriver::Step Config(App& app, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    auto answer = std::make_shared<std::string>();
    app.FetchServerConfig([answer] { *answer = "loaded"; },
                          [answer](const std::string& failure) { *answer = "failed: " + failure; });
    step.doneWhen = [answer, output] {
        if (answer->empty()) return false;
        // Looked up again because the condition runs later, when the object passed to Config may
        // be gone; the threshold is then left out.
        auto* app = App::Instance();
        output("  app: configuration " + *answer +
               (app ? ", session threshold " + std::to_string(app->SessionTimeoutThreshold()) + " s" : ""));
        return true;
    };
    step.onTimeout = "  app: no configuration answer in time";
    return step;
}

// Each condition adds its text only while it holds, so with a threshold of 300 and only input
// blocked the line reads "app: threshold 300 s, input blocked".
void State(const App& app, const ScriptDriver::Output& output) {
    auto* popups = PopupManager::Instance();
    std::string line = "  app: threshold " + std::to_string(app.SessionTimeoutThreshold()) + " s";
    line += app.IsForceReloadRoutineRunning() ? ", session-expired routine waiting" : "";
    line += popups && popups->GetActiveDialog(DialogName::ERROR_GENERIC) ? ", dialog ERROR_GENERIC" : "";
    line += app.IsInputBlocked() ? ", input blocked" : "";
    line += app.IsConfigFetchInFlight() ? ", configuration fetch on its way" : "";
    output(line);
}

// What the player sees of the profile; the id and session stay out of the transcript.
void Profile(const App& app, const ScriptDriver::Output& output) {
    const auto& info = app.UserInfo();
    if (!info) {
        output("  app: no profile yet");
        return;
    }
    output("  app: profile " + info->Username.value_or("(no name)") + ", level " + std::to_string(info->XpLevel) +
           ", coins " + std::to_string(info->Coins) + ", sessions " + std::to_string(info->NumOfSessions) +
           (info->FBUser ? ", social user" : ", guest"));
}

ScriptDriver::Step AppCommand(const std::string& args, const ScriptDriver::Output& output) {
    App* app = App::Instance();
    if (!app) {
        output("  app: no application object (after the boot)");
        return {};
    }
    if (args == "config") return Config(*app, output);
    if (args == "state") {
        State(*app, output);
        return {};
    }
    if (args == "profile") {
        Profile(*app, output);
        return {};
    }
    output("  usage: app config | app state | app profile");
    return {};
}

} // namespace

void RegisterAppScriptCommands() {
    ScriptDriver::RegisterExtension("app",
                                    {"Application and dialogs",
                                     {{"config", "fetch the server configuration through the application object"},
                                      {"state", "print the session threshold, reload routine and input block"},
                                      {"profile", "print the player's profile"}}},
                                    AppCommand);
}

} // namespace Kestro
