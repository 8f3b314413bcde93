/*
 * Drives the social log-in and the title dialog from script commands and reports how each request
 * ended. Requests that take time return a Step whose doneWhen is polled until an answer is in,
 * with onTimeout as the line for a wait that ran out. Answers reach the poll through shared
 * objects: event watches for log-in and picture, a string for log-out. Those objects must exist
 * before the request is sent, and the poll's captures keep them alive. Commands that only read or
 * set something finish at once and return an empty Step.
 */
#include "main/SocialCommands.h"

#include <memory>
#include <sstream>
#include <string>

#include "app/FacebookHandler.h"
#include "framework/events/EventDispatcher.h"
#include "main/ScriptDriver.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/TitleDialog.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::FacebookHandler;
using Morrowgate::KestroCasino::PopupManager;
using Ostrel::Events::EventDispatcher;
using Ostrel::Events::IEvent;
using Platform::Sdk::FacebookSdk;

// Hears one event key for as long as a step waits, and prints what it carried.
class EventWatch {
public:
    // Registers this object's own address with the dispatcher, so a watch must stay where it was
    // made. The steps therefore create it with make_shared and pass round the pointer, not the
    // object.
    EventWatch(std::string_view key, std::function<std::string(const IEvent&)> describe)
        : key_(key), describe_(std::move(describe)) {
        EventDispatcher::AddListener(key_, Ostrel::Events::Callback(this, &EventWatch::Heard));
    }
    // Builds the Callback from the same object and method as the constructor did, so that the
    // dispatcher can match it. Without the removal, a later event would call into a destroyed
    // watch.
    ~EventWatch() { EventDispatcher::RemoveListener(key_, Ostrel::Events::Callback(this, &EventWatch::Heard)); }
    void Heard(const IEvent& event) { lines.push_back(describe_(event)); }
    std::vector<std::string> lines;

private:
    std::string key_;
    std::function<std::string(const IEvent&)> describe_;
};

std::string Yes(bool value) { return value ? "true" : "false"; }

// The e-mail and the picture can both be missing and then show as "(none)"; a picture prints as
// width x height and format, such as "100x100" followed by the format.
void PrintState(const ScriptDriver::Output& output) {
    auto* fb = FacebookHandler::Instance();
    auto picture = fb->GetProfilePicture();
    output("  social: initialised " + Yes(fb->GetIsInitialized()) + ", logged in " + Yes(fb->GetIsLoggedIn()) +
           ", e-mail " + (fb->PlayerEmail ? *fb->PlayerEmail : std::string("(none)")) + ", picture " +
           (picture ? std::to_string(picture->width) + "x" + std::to_string(picture->height) + " " + picture->format
                    : std::string("(none)")));
}

ScriptDriver::Step Login(const ScriptDriver::Output& output) {
    auto* fb = FacebookHandler::Instance();
    // Both watches are in place before LoginToFacebook() runs, so an outcome posted during that
    // call is heard too.
    auto success = std::make_shared<EventWatch>(ToString(BrindelEventType::FB_LOGIN_SUCCESS), [](const IEvent&) {
        return std::string("  social: FB_LOGIN_SUCCESS");
    });
    auto fail = std::make_shared<EventWatch>(ToString(BrindelEventType::FB_LOGIN_FAIL), [](const IEvent& event) {
        // The cast is unchecked: it relies on this key being posted with an FBLoginFailEvent and
        // nothing else.
        const auto& e = static_cast<const Morrowgate::KestroCasino::FBLoginFailEvent&>(event);
        return "  social: FB_LOGIN_FAIL cancelled " + Yes(e.cancelled) + (e.errorMsg.empty() ? "" : ", " + e.errorMsg);
    });
    fb->LoginToFacebook();
    ScriptDriver::Step step;
    // The lambda shares ownership of both watches. They go on listening while the step exists and
    // unregister when its last copy is destroyed.
    step.doneWhen = [success, fail, output] {
        auto* handler = FacebookHandler::Instance();
        // One outcome line is not enough: while the handler is still querying information the step
        // keeps waiting, so that the state printed below is not read halfway through.
        if (handler->isQueryingInformation || (success->lines.empty() && fail->lines.empty())) return false;
        for (const auto& line : success->lines) output(line);
        for (const auto& line : fail->lines) output(line);
        PrintState(output);
        return true;
    };
    step.onTimeout = "  social: the log-in did not end in time";
    return step;
}

ScriptDriver::Step Picture(const ScriptDriver::Output& output) {
    auto loaded = std::make_shared<EventWatch>(ToString(BrindelEventType::USER_PROFILE_PIC_LOADED), [](const IEvent& event) {
        const auto& e = static_cast<const Morrowgate::KestroCasino::UserProfilePicLoadedEvent&>(event);
        return "  social: USER_PROFILE_PIC_LOADED success " + Yes(e.success);
    });
    // Sent after the watch is made, for the same reason as in Login().
    FacebookHandler::Instance()->FetchProfilePicUrl();
    ScriptDriver::Step step;
    step.doneWhen = [loaded, output] {
        // A failed fetch ends the wait as well, since the watch records a line whether success is
        // true or false.
        if (loaded->lines.empty()) return false;
        for (const auto& line : loaded->lines) output(line);
        PrintState(output);
        return true;
    };
    step.onTimeout = "  social: no picture answer in time";
    return step;
}

ScriptDriver::Step Logout(const ScriptDriver::Output& output) {
    // Empty means no answer yet. Both callbacks and the poll share this string, so a callback that
    // comes after the step has timed out still writes to live memory.
    auto answer = std::make_shared<std::string>();
    auto* fb = FacebookHandler::Instance();
    // Returns before any request is sent, so there is nothing to wait for.
    if (!fb->GetIsLoggedIn()) {
        output("  social: nobody is logged in");
        return {};
    }
    fb->LogoutOfFacebook([answer] { *answer = "logged out"; }, [answer] { *answer = "log-out failed"; });
    ScriptDriver::Step step;
    step.doneWhen = [answer, output] {
        if (answer->empty()) return false;
        output("  social: " + *answer);
        return true;
    };
    step.onTimeout = "  social: the log-out did not end in time";
    return step;
}

ScriptDriver::Step Social(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb;
    in >> verb;
    if (verb == "script") {
        std::string outcome;
        in >> outcome;
        auto parsed = Platform::Sdk::ParseFacebookLoginOutcome(outcome);
        if (!parsed) {
            output("  usage: social script success|cancelled|failed [error text]");
            return {};
        }
        // Changes a copy of the current script and sets it back, so fields not named here keep
        // their values. That includes the error text: after "social script failed no network", a
        // plain "social script failed" still carries "no network".
        auto script = FacebookSdk::Script();
        script.login = *parsed;
        std::string rest;
        std::getline(in >> std::ws, rest);
        if (!rest.empty()) script.loginError = rest;
        FacebookSdk::SetScript(script);
        output("  social: the next log-in ends " + std::string(Platform::Sdk::ToString(*parsed)));
        return {};
    }
    if (verb == "login") return Login(output);
    if (verb == "picture") return Picture(output);
    if (verb == "logout") return Logout(output);
    if (verb == "state") {
        PrintState(output);
        return {};
    }
    output("  usage: social script OUTCOME | social login | social picture | social logout | social state");
    return {};
}

ScriptDriver::Step Title(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, rest;
    in >> verb;
    std::getline(in >> std::ws, rest);
    auto* popups = PopupManager::Instance();
    if (!popups) {
        output("  title: no popup manager");
        return {};
    }
    // Null when the title dialog is not active or is of another type. It is looked up before the
    // verbs because "open" needs it absent and the others need it present.
    auto* dialog = dynamic_cast<TitleDialog*>(popups->GetActiveDialog(DialogName::TITLE));
    if (verb == "open") {
        auto mode = ParseTitleDialogLoginType(rest);
        if (!mode) {
            output("  usage: title open AutoLoginAsGuest|AutoLoginAsFBUser|AutoLoginAsAppleUser|ShowLoginChoice|HideLoginChoice");
            return {};
        }
        if (dialog) {
            output("  title: already open");
            return {};
        }
        popups->CreatePopup(DialogName::TITLE, {.data = std::make_shared<TitleDialogData>(*mode)});
        ScriptDriver::Step step;
        // Looks the manager and dialog up afresh on each poll instead of keeping raw pointers
        // between polls. A dialog that exists but is still opening does not count.
        step.doneWhen = [] {
            auto* manager = PopupManager::Instance();
            auto* open = manager ? manager->GetActiveDialog(DialogName::TITLE) : nullptr;
            return open && open->IsOpenComplete();
        };
        step.onTimeout = "  title: not open in time";
        return step;
    }
    // From here on the dialog must be open, so even an unknown verb gets "not open" and not the
    // usage line when it is missing.
    if (!dialog) {
        output("  title: not open");
        return {};
    }
    if (verb == "status") {
        // With no text after "status", rest is empty and the dialog is given an empty string.
        dialog->SetStatusText(rest);
        return {};
    }
    if (verb == "state") {
        // A missing text part prints as an empty pair of quotes, the same as a part whose text is
        // empty.
        output("  title: buttons " + std::string(dialog->actionButtonsVisible ? "shown" : "hidden") + ", status \"" +
               (dialog->statusText ? dialog->statusText->GetText() : "") + "\", copyright \"" +
               (dialog->copyrightText ? dialog->copyrightText->GetText() : "") + "\"");
        return {};
    }
    output("  usage: title open MODE | title status TEXT | title state");
    return {};
}

} // namespace

// Registers two separate commands, each with its own handler, under the same help heading.
void RegisterSocialScriptCommands() {
    ScriptDriver::RegisterExtension(
        "social",
        {"Application and dialogs",
         {{"script success|cancelled|failed [ERROR TEXT]", "how the social SDK's next log-in ends"},
          {"login", "log in to the social network"},
          {"picture", "fetch the player's social picture"},
          {"logout", "log out of the social network"},
          {"state", "print the social log-in state"}}},
        Social);
    ScriptDriver::RegisterExtension(
        "title",
        {"Application and dialogs",
         {{"open AutoLoginAsGuest|AutoLoginAsFBUser|AutoLoginAsAppleUser|ShowLoginChoice|HideLoginChoice",
           "open the title dialog in this mode"},
          {"status TEXT", "set the open title dialog's status text"},
          {"state", "print the title dialog's buttons, status and copyright"}}},
        Title);
}

} // namespace Kestro
