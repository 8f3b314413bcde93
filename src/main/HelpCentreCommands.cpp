/*
 * Carries out the script command that drives the help centre of the open settings dialog.
 * HelpCentreCommand splits its arguments into words and checks them, then prints a report, asks
 * the dialog for support, or starts the help centre and hands the script driver a step to wait on.
 * An outcome given with start goes into the script that HelpCentre shares, before the dialog is
 * looked up, so it stays set even when no dialog is open.
 */
#include "main/HelpCentreCommands.h"

#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/HelpCentre.h"
#include "ui/settings/SettingsDialog.h"

namespace Kestro {
namespace {

using Platform::Sdk::HelpCentre;
using Platform::Sdk::HelpCentreStatus;

// Skips dialogs that are closing, so a command does not act on one that is on its way out; null
// without an engine or an open dialog.
SettingsDialog* OpenSettingsDialog() {
    auto* engine = Platform::Engine::Current();
    if (!engine) return nullptr;
    for (auto* dialog : engine->FindAll<SettingsDialog>())
        if (!dialog->IsClosing()) return dialog;
    return nullptr;
}

// "OpenHelpCentre {gsid, username}": a call by name, with the names of what it was given.
std::string Described(const Platform::Sdk::SdkCall& call) {
    std::string text = call.method;
    for (const auto& arg : call.args) {
        if (!arg.is_object()) continue;
        std::string names;
        for (const auto& item : arg.items()) names += (names.empty() ? "" : ", ") + item.key();
        text += " {" + names + "}";
    }
    return text;
}

void Show(const ScriptDriver::Output& output) {
    SettingsDialog* dialog = OpenSettingsDialog();
    HelpCentre* centre = dialog ? dialog->helpCentre.Get() : nullptr;
    output("  help centre: " + (centre ? centre->Describe() : std::string("not made")) +
           (dialog && dialog->HelpCentreStarting() ? " (start running)" : ""));
    std::string calls;
    for (const auto& call : HelpCentre::Recorder().Calls()) calls += (calls.empty() ? "" : ", ") + Described(call);
    output("  help centre (" + HelpCentre::Recorder().OutboxPath().filename().string() +
           "): " + (calls.empty() ? std::string("nothing") : calls));
}

bool SetOutcome(const std::string& word) {
    // Works on a copy and stores it whole, so an unknown word leaves the script as it was. The
    // word never clears the outcome instead of setting one.
    auto script = HelpCentre::Script();
    if (word == "initialised")
        script.outcome = HelpCentreStatus::Initialised;
    else if (word == "failed")
        script.outcome = HelpCentreStatus::Failed;
    else if (word == "never")
        script.outcome.reset();
    else
        return false;
    HelpCentre::SetScript(script);
    return true;
}

} // namespace

ScriptDriver::Step HelpCentreCommand(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, outcome, extra;
    in >> verb >> outcome >> extra;
    // start takes at most one more word and open takes none: "start failed now" and "open now"
    // both get the usage line.
    const bool known = (verb.empty() && outcome.empty()) || (verb == "open" && outcome.empty()) ||
                       (verb == "start" && extra.empty());
    if (!known || (verb == "start" && !outcome.empty() && !SetOutcome(outcome))) {
        output("  usage: sdk help-centre [start [initialised|failed|never] | open]");
        return {};
    }
    if (verb.empty()) {
        Show(output);
        return {};
    }
    SettingsDialog* dialog = OpenSettingsDialog();
    if (!dialog) {
        output("  no settings dialog open");
        return {};
    }
    if (verb == "open") {
        dialog->OpenSupport(true);
        return {};
    }
    dialog->StartHelpCentre();
    // The dialog may be destroyed while the script waits. The weak handle then reads null and the
    // wait ends instead of touching a dead object.
    Platform::Weak<SettingsDialog> watched(dialog);
    ScriptDriver::Step step;
    step.doneWhen = [watched] { return !watched.Get() || !watched->HelpCentreStarting(); };
    step.onTimeout = "  (the help centre is still initialising)";
    return step;
}

} // namespace Kestro
