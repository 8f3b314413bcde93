/*
 * Lets a script wait for the tutorial's art, open the tutorial, and press its buttons. The usual
 * order is "await art", then "check", then "next", "slots" or "skip", because a check without art
 * opens nothing. The open dialog is found through the popup manager each time it is needed, so no
 * pointer to it is kept between commands. Waiting commands return a Step that polls the lobby, the
 * tutorial manager or the popup manager; the others report at once.
 */
#include "main/TutorialCommands.h"

#include <sstream>
#include <string>

#include "lobby/LobbyManager.h"
#include "lobby/tutorial/LobbyFTUEDialog.h"
#include "lobby/tutorial/LobbyFTUEManager.h"
#include "main/ScriptDriver.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/PopupManager.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// Null covers three cases alike: no popup manager, no active tutorial, or an active dialog of
// another type.
LobbyFTUEDialog* OpenTutorial() {
    auto* popups = PopupManager::Instance();
    return popups ? dynamic_cast<LobbyFTUEDialog*>(popups->GetActiveDialog(DialogName::LOBBY_FTUE)) : nullptr;
}

std::string StatusName(LobbyManager::TutorialStatus status) {
    switch (status) {
    case LobbyManager::TutorialStatus::Waiting: return "waiting for the player's data";
    case LobbyManager::TutorialStatus::Needed: return "needed";
    // Any status besides the two above is reported as "seen".
    default: return "seen";
    }
}

void PrintPage(LobbyFTUEDialog* dialog, const Output& output) {
    const bool slots = dialog->slotsButton && dialog->slotsButton->Object().ActiveInHierarchy();
    // pageIndex counts from 0, so index 0 of three pages prints "page 1 of 3".
    output("  tutorial: page " + std::to_string(dialog->pageIndex + 1) + " of " + std::to_string(dialog->PageCount()) +
           " (" + (dialog->background ? dialog->background->SpriteName() : std::string()) + ")" +
           (slots ? ", Slots shown" : ""));
}

Step AwaitArt(double seconds, const Output& output) {
    Step step;
    step.timeoutSeconds = seconds;
    step.onTimeout = "  tutorial: its bundles were not tried within " + std::to_string(static_cast<int>(seconds)) + " s";
    step.doneWhen = [output] {
        auto* manager = LobbyFTUEManager::Instance();
        // Both tests are needed: before the first attempt nothing is downloading either, so
        // IsDownloading() alone would end the wait too early. Failed downloads also end it, and
        // the outcome lines then tell which way it went.
        if (!manager || !manager->IsDownloadAttempted() || manager->IsDownloading()) return false;
        for (const auto& line : manager->Outcomes()) output("  tutorial: " + line);
        output("  tutorial: " + std::to_string(manager->GetLobbyFTUEPages().size()) + " pages, art " +
               (manager->HasTutorialArt() ? "in" : "missing"));
        return true;
    };
    return step;
}

Step Check(double seconds, const Output& output) {
    auto* lobby = LobbyManager::Instance();
    if (!lobby) {
        output("  tutorial: no lobby");
        return {};
    }
    // The lobby's own check (at the load gate's end) may have opened it already.
    if (lobby->IsTutorialShowing()) {
        output("  tutorial: already open");
        if (auto* dialog = OpenTutorial()) PrintPage(dialog, output);
        return {};
    }
    // Set before the routine starts, so that the check can use it. The value stays on the lobby
    // afterwards.
    lobby->tutorialDataWaitSeconds = seconds;
    lobby->StartRoutine(lobby->CheckTutorialStatus([output] { output("  tutorial: over; the daily bonus comes next"); }));
    Step step;
    // One second longer than the lobby's own wait, so the check can give up first: "check 10"
    // gives the lobby 10 s and this step 11 s.
    step.timeoutSeconds = seconds + 1;
    step.onTimeout = "  tutorial: the check did not end";
    // The weak reference covers a lobby destroyed between polls. Get() is then null, and unless
    // the dialog is open the step runs until its time limit.
    step.doneWhen = [lobby = Platform::Weak<LobbyManager>(lobby), output] {
        // A dialog that exists but is still opening fails both tests, so the step goes on waiting
        // for it.
        auto* dialog = OpenTutorial();
        if (dialog && dialog->IsOpenComplete()) {
            output("  tutorial: opened");
            PrintPage(dialog, output);
            return true;
        }
        // Not needed, or no art: the check ran its after-step at once.
        return !dialog && lobby.Get() && lobby->GetTutorialStatus() != LobbyManager::TutorialStatus::Waiting;
    };
    return step;
}

Step Press(const std::string& button, const Output& output) {
    auto* dialog = OpenTutorial();
    // A closing dialog can still be the active one, so it is refused here and its buttons are not
    // pressed again.
    if (!dialog || dialog->IsClosing()) {
        output("  tutorial: not open");
        return {};
    }
    if (button == "next") dialog->OnNextButtonClicked();
    else if (button == "slots") dialog->OnSlotsButtonClicked();
    else dialog->OnCloseButtonClicked();
    // Tested after the press, whichever button it was: a press that leaves the dialog open prints
    // the page now showing, while one that closes it reports didComplete as "finished" or
    // "skipped".
    if (dialog->IsClosing()) {
        output(std::string("  tutorial: closed (") + (dialog->didComplete ? "finished" : "skipped") + ")");
        Step step;
        step.timeoutSeconds = 5;
        // Holds the script until the dialog is no longer active, so the next command does not meet
        // one that is still closing.
        step.doneWhen = [] { return OpenTutorial() == nullptr; };
        return step;
    }
    PrintPage(dialog, output);
    return {};
}

Step Tutorial(const std::string& args, const Output& output) {
    std::istringstream in(args);
    std::string verb, what, limit;
    in >> verb >> what >> limit;
    // The limit is the third word in "await art 30" but the second in "check 30". Without one, the
    // 20 seconds below apply.
    std::string secondsText = verb == "await" ? limit : what;
    double seconds = 20;
    if (!secondsText.empty() && (verb == "await" || verb == "check")) {
        const auto given = ScriptTimeLimit(secondsText, "tutorial", output);
        // An unusable limit ends the command before any wait or check starts.
        if (!given) return {};
        seconds = *given;
    }
    if (verb == "await" && what == "art") return AwaitArt(seconds, output);
    if (verb == "check") return Check(seconds, output);
    // Asking for an empty second word sends "status now" to the usage line.
    if (verb == "status" && what.empty()) {
        auto* lobby = LobbyManager::Instance();
        auto* manager = LobbyFTUEManager::Instance();
        output("  tutorial: " + (lobby ? StatusName(lobby->GetTutorialStatus()) : std::string("no lobby")) + "; art " +
               (manager && manager->HasTutorialArt() ? "in" : "missing") + "; " +
               std::to_string(manager ? manager->GetLobbyFTUEPages().size() : 0) + " pages");
        return {};
    }
    if ((verb == "next" || verb == "skip" || verb == "slots") && what.empty()) return Press(verb, output);
    output("  usage: tutorial await art [SECONDS] | tutorial status | tutorial check [SECONDS] | tutorial next|skip|slots");
    return {};
}

} // namespace

void RegisterTutorialScriptCommands() {
    ScriptDriver::RegisterExtension(
        "tutorial",
        {"Lobby",
         {{"await art [SECONDS]", "wait until the tutorial's bundles have been tried (20 s)"},
          {"status", "print whether the player still needs the tutorial and whether its art is in"},
          {"check [SECONDS]", "open the tutorial when this player has not seen it and its art is in"},
          {"next|skip|slots", "press that button of the open tutorial"}}},
        Tutorial);
}

} // namespace Kestro
