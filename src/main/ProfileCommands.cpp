/*
 * Gives a script the player profile dialog, the profile data and the keys of a text field. Profile
 * sends its one word to Show, Fetch or Dialog; the last two can return steps that the driver polls
 * until the server has answered or the dialog has settled. Type works at once: it finds a field by
 * its path, gives it the focus with a tap, then erases and types as asked.
 */
#include "main/ProfileCommands.h"

#include <memory>
#include <sstream>

#include "app/App.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;

void Show(const ScriptDriver::Output& output) {
    auto* app = App::Instance();
    if (!app || !app->UserInfo()) {
        output("  profile: no profile yet");
        return;
    }
    const auto& info = *app->UserInfo();
    // Of the e-mail only "set" or "none" is printed, so the address itself stays out of the
    // output; a missing one and an empty one both count as none.
    output("  profile: nickname \"" + info.Nickname.value_or("") + "\", avatar \"" + info.AvatarUrl.value_or("") +
           "\", e-mail " + (info.Email.value_or("").empty() ? "none" : "set"));
}

ScriptDriver::Step Fetch(const ScriptDriver::Output& output) {
    auto* app = App::Instance();
    if (!app) {
        output("  profile: no application object");
        return {};
    }
    // Carries the answer from the callbacks to the step; empty means that none has come yet. It is
    // shared, so an answer that arrives after the step has timed out still has a live string to
    // write to.
    auto answer = std::make_shared<std::string>();
    // The "failed: " prefix keeps the string from staying empty when the failure has no text, so
    // the wait ends in that case too.
    app->FetchMe([answer] { *answer = "ok"; }, [answer](const std::string& failure) { *answer = "failed: " + failure; });
    ScriptDriver::Step step;
    step.doneWhen = [answer, output] {
        if (answer->empty()) return false;
        // The profile is read again only now, after the fetch has reported success, so the line
        // shows what the application holds at that point.
        if (*answer == "ok")
            Show(output);
        else
            output("  profile: " + *answer);
        return true;
    };
    step.onTimeout = "  profile: no answer in time";
    return step;
}

ScriptDriver::Step Dialog(bool open, const ScriptDriver::Output& output) {
    auto* popups = PopupManager::Instance();
    if (!popups) {
        output("  profile: no popup manager (the lobby scene is not loaded)");
        return {};
    }
    ScriptDriver::Step step;
    Platform::Weak<PopupManager> manager(popups);
    if (!open) {
        if (!popups->GetActiveDialog(DialogName::PLAYER_PROFILE)) {
            output("  profile: not open");
            return {};
        }
        popups->CloseActiveDialogsByName(DialogName::PLAYER_PROFILE, false);
        // The manager is held weakly: if its scene goes away during the wait, the dialog is taken
        // as closed.
        step.doneWhen = [manager] { return !manager.Get() || !manager->GetActiveDialog(DialogName::PLAYER_PROFILE); };
        step.onTimeout = "  profile: still open";
        return step;
    }
    Platform::GameObject* object = nullptr;
    try {
        // There are four results to tell apart: an exception is printed, null is reported as
        // already open, an inactive object as queued, and an active one is waited for.
        object = popups->CreatePopup(DialogName::PLAYER_PROFILE);
    } catch (const std::exception& error) {
        output(std::string("  profile: failed: ") + error.what());
        return {};
    }
    if (!object) {
        output("  profile: already open");
        return {};
    }
    // A queued dialog is not waited for, since it may not open until others have closed; the
    // script goes on at once.
    if (!object->ActiveSelf()) {
        output("  profile: queued");
        return {};
    }
    Platform::Weak<KBDialog> dialog(object->GetComponent<KBDialog>());
    // Closing or being destroyed also ends the wait. Otherwise a dialog dismissed before it had
    // fully opened would hold the script until the time limit.
    step.doneWhen = [dialog] { return !dialog.Get() || dialog->IsOpenComplete() || dialog->IsClosing(); };
    step.onTimeout = "  profile: not open in time";
    return step;
}

ScriptDriver::Step Profile(const std::string& args, const ScriptDriver::Output& output) {
    if (args == "open" || args == "close") return Dialog(args == "open", output);
    if (args == "show") {
        Show(output);
        return {};
    }
    if (args == "fetch") return Fetch(output);
    output("  usage: profile open | profile close | profile show | profile fetch");
    return {};
}

ScriptDriver::Step Type(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string path;
    in >> path;
    // The option is known only as the first word; the path is then the word after it.
    const bool clear = path == "--clear";
    if (clear) in >> path;
    std::string text;
    // The text is the rest of the line, without the blanks before it, so it may hold spaces: "type
    // Form/Name Ann Lee" types "Ann Lee".
    std::getline(in >> std::ws, text);
    auto* engine = Platform::Engine::Current();
    // Missing text is allowed only with --clear, where erasing alone is a full command.
    if (path.empty() || !engine || (!clear && text.empty())) {
        output("  usage: type PATH TEXT | type --clear PATH [TEXT]");
        return {};
    }
    Platform::GameObject* object = engine->FindByPath(path);
    auto* field = object ? object->GetComponent<Platform::UI::InputField>() : nullptr;
    if (!field) {
        output("  type: no text field at " + path);
        return {};
    }
    // A player reaches the field by tapping it; a covered or hidden field takes no keys.
    if (!field->IsFocused()) Platform::UI::Input::TapPath(*engine, path);
    // The tap may not have reached the field, so the focus is tested again before any text is
    // erased or typed.
    if (!field->IsFocused()) {
        output("  type: the field takes no input (hidden, covered or not interactable)");
        return {};
    }
    // Erases with one backspace after another, as a player would. A refused backspace ends the
    // loop, which would otherwise never finish while text remains.
    if (clear)
        while (!field->GetText().empty())
            if (!field->Backspace()) break;
    // Skipped when --clear came without text, so an emptied field is not reported as refusing
    // keys.
    if (!text.empty() && !field->Type(text)) {
        output("  type: the field refused the keys (read-only)");
        return {};
    }
    // Reads the text back from the field instead of repeating the argument, so the line shows what
    // the field really holds, with any text that was there before.
    output("  type: the field holds \"" + field->GetText() + "\"");
    return {};
}

} // namespace

void RegisterProfileScriptCommands() {
    ScriptDriver::RegisterExtension("profile",
                                    {"Application and dialogs",
                                     {{"open", "open the player profile dialog"},
                                      {"close", "close the player profile dialog"},
                                      {"show", "print the nickname, avatar and whether an e-mail is set"},
                                      {"fetch", "fetch the profile from the server and print the same"}}},
                                    Profile);
    ScriptDriver::RegisterExtension("type",
                                    {"Script",
                                     {{"PATH TEXT", "tap the text field at PATH and type TEXT"},
                                      {"--clear PATH [TEXT]", "erase the field's text first"}}},
                                    Type);
}

} // namespace Kestro
