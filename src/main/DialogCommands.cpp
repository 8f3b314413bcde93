/*
 * Opens, closes or waits for dialogs by name through the popup manager, returning steps that hold
 * the script until the dialog reaches the wanted state. The handler checks the time limit, the
 * verb and the name before it looks for the manager, then passes control to one helper for each
 * verb. The waiting conditions hold weak pointers, because a dialog or the manager may be
 * destroyed between two polls.
 */
#include "main/DialogCommands.h"

#include <memory>
#include <sstream>

#include "main/ScriptDriver.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;

// The data each system dialog is opened with from a script.
DialogDataPtr DefaultData(DialogName name) {
    switch (name) {
    case DialogName::ERROR_GENERIC: return std::make_shared<ErrorGenericDialogData>();
    case DialogName::INPUT_BLOCKER: return std::make_shared<InputBlockerDialogData>(true, false);
    case DialogName::MARKETING_GENERIC: return std::make_shared<SwrveGenericDialogData>();
    case DialogName::CTA_GENERIC: return std::make_shared<CTAGenericDialogData>();
    case DialogName::REGION_BLOCK: return std::make_shared<RegionBlockDialogData>();
    // A dialog not listed above is opened with null data, so "open" still accepts its name.
    default: return nullptr;
    }
}

ScriptDriver::Step Open(DialogName name, PopupManager& popups, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    Platform::GameObject* object = nullptr;
    try {
        object = popups.CreatePopup(name, {.data = DefaultData(name)});
    } catch (const std::exception& error) {
        // A dialog that cannot be created is reported and the script moves on, since the returned
        // step has no condition to wait for.
        output(std::string("  failed: ") + error.what());
        return step;
    }
    if (!object) {
        output("  already open");
        return step;
    }
    // An inactive object has been created but is not showing yet. Waiting for it here could stall
    // the script before it gets to close the dialog in front.
    if (!object->ActiveSelf()) {
        output("  queued");
        return step;
    }
    Platform::Weak<KBDialog> dialog(object->GetComponent<KBDialog>());
    // The wait ends when the dialog is fully open, but also when it is gone or already closing;
    // otherwise a dialog dismissed early would hold the script until the timeout.
    step.doneWhen = [dialog] { return !dialog.Get() || dialog->IsOpenComplete() || dialog->IsClosing(); };
    step.onTimeout = "  (not open in time)";
    return step;
}

ScriptDriver::Step Close(DialogName name, PopupManager& popups, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    if (!popups.GetActiveDialog(name)) {
        output("  not open");
        return step;
    }
    popups.CloseActiveDialogsByName(name, false);
    Platform::Weak<PopupManager> manager(&popups);
    // A destroyed manager counts as closed, since its dialogs can no longer be active. Await
    // treats the same case the other way and goes on waiting.
    step.doneWhen = [manager, name] { return !manager.Get() || !manager->GetActiveDialog(name); };
    step.onTimeout = "  (still open)";
    return step;
}

// Waits for a dialog the client opens by itself.
ScriptDriver::Step Await(DialogName name, PopupManager& popups, double seconds) {
    ScriptDriver::Step step;
    step.timeoutSeconds = seconds;
    Platform::Weak<PopupManager> manager(&popups);
    step.doneWhen = [manager, name] {
        // Looked up again on each poll, because the dialog may not exist when the wait begins. One
        // that is still opening does not satisfy the condition either.
        auto* dialog = manager.Get() ? manager->GetActiveDialog(name) : nullptr;
        return dialog && dialog->IsOpenComplete();
    };
    step.onTimeout = "  (not opened in time)";
    return step;
}

ScriptDriver::Step Popup(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, nameText, limit;
    in >> verb >> nameText >> limit;
    double seconds = 10;
    // The limit is read just for "await"; a third word after "open" or "close" is ignored.
    if (verb == "await" && !limit.empty()) {
        const auto given = ScriptTimeLimit(limit, "popup", output);
        // The limit parser was given the output, so an unusable limit ends the command here
        // without a further message.
        if (!given) return {};
        seconds = *given;
    }
    // An unknown name gives an empty result, which is tested below before the value is used.
    auto name = Morrowgate::KestroCasino::DialogNameFromString(nameText);
    if ((verb != "open" && verb != "close" && verb != "await") || !name) {
        output("  usage: popup open|close|await DIALOG_NAME (for instance ERROR_GENERIC)");
        return {};
    }
    PopupManager* popups = PopupManager::Instance();
    if (!popups) {
        output("  no popup manager (the lobby scene is not loaded)");
        return {};
    }
    if (verb == "await") return Await(*name, *popups, seconds);
    return verb == "open" ? Open(*name, *popups, output) : Close(*name, *popups, output);
}

} // namespace

void RegisterDialogScriptCommands() {
    ScriptDriver::RegisterExtension("popup",
                                    {"Application and dialogs",
                                     {{"open DIALOG_NAME", "open the dialog (for instance ERROR_GENERIC)"},
                                      {"close DIALOG_NAME", "close the dialog"},
                                      {"await DIALOG_NAME [SECONDS]", "wait until the dialog is open (10 s)"}}},
                                    Popup);
}

} // namespace Kestro
