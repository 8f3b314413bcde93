/*
 * Lets a script wait for stages of the client's start, print the start's events and print what the
 * process uses. Lobby reads the command and passes waits to Await, whose steps are polled until
 * their condition holds. Two counters tie the sign-in events to the waits: CountSignIn raises one,
 * and a finished wait brings the other level with it. RegisterLobbyScriptCommands has to run
 * early, since it takes the start time and begins the counting; a sign-in completed before it is
 * not seen.
 */
#include "main/LobbyCommands.h"

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "events/app/AuthenticateCompleteEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/LobbyManager.h"
#include "main/ScriptDriver.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/TitleDialog.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// Sign-ins completed since the commands were registered, and how many of them a wait has taken:
// an automatic sign-in may finish before the script gets to wait for it, and after a reload the
// next wait is for the next sign-in.
int& SignInsCompleted() {
    static int count = 0;
    return count;
}
int& SignInsAwaited() {
    static int count = 0;
    return count;
}

void CountSignIn(const Ostrel::Events::IEvent&) { ++SignInsCompleted(); }

// Taken when the commands are registered, at the top of the program's main.
std::chrono::steady_clock::time_point& ProgramStart() {
    // Set on the first call and kept from then on, so registering the commands again does not
    // restart the running time.
    static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Null until the title dialog has finished opening, so a wait does not end on a dialog that is
// still coming in. A missing dialog, or one of another type, also gives null through the cast.
TitleDialog* OpenTitle() {
    auto* popups = PopupManager::Instance();
    if (!popups) return nullptr;
    auto* dialog = dynamic_cast<TitleDialog*>(popups->GetActiveDialog(DialogName::TITLE));
    return dialog && dialog->IsOpenComplete() ? dialog : nullptr;
}

// Builds the step for one stage. The time limit and its message are set first for all stages, and
// each branch adds only its condition; an unknown stage prints the usage and returns an empty
// step, so the script goes on.
Step Await(const std::string& what, double seconds, const Output& output) {
    Step step;
    step.timeoutSeconds = seconds;
    step.onTimeout = "  lobby: no " + what + " within " + std::to_string(static_cast<int>(seconds)) + " s";
    if (what == "title") {
        step.doneWhen = [] { return OpenTitle() != nullptr; };
    } else if (what == "buttons") {
        step.doneWhen = [] {
            auto* title = OpenTitle();
            return title && title->actionButtonsVisible;
        };
    } else if (what == "signed-in") {
        step.doneWhen = [] {
            // A sign-in is still to be taken while the completed count is above the awaited one.
            // With 2 completed and 0 awaited the wait ends at once and sets awaited to 2: both are
            // used up together, and the next wait needs a third.
            if (SignInsCompleted() <= SignInsAwaited()) return false;
            SignInsAwaited() = SignInsCompleted();
            return true;
        };
    } else if (what == "loaded") {
        // The load time is added only when the lobby has recorded one, with three decimals: 1.5
        // prints as 1.500.
        step.doneWhen = [output] {
            auto* lobby = LobbyManager::Instance();
            if (!lobby || !lobby->isLobbyLoaded) return false;
            std::ostringstream line;
            line.setf(std::ios::fixed);
            line.precision(3);
            line << "  lobby: loaded";
            if (lobby->lastLobbyLoadSeconds) line << " in " << *lobby->lastLobbyLoadSeconds << " s";
            output(line.str());
            return true;
        };
    } else {
        output("  usage: lobby await title|buttons|signed-in|loaded [SECONDS] | lobby watch [off]");
        return {};
    }
    return step;
}

// Prints the start's events as they are posted, for as long as the program runs.
class StartWatch {
public:
    // The dispatcher holds this object's address from here until the destructor takes it back, so
    // the watch must stay at one place in memory while it lives; Watch keeps it on the heap for
    // that.
    explicit StartWatch(Output output) : output_(std::move(output)) {
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::AddListener(ToString(key), {this, &StartWatch::Heard});
    }
    ~StartWatch() {
        // Removes the same callbacks from the same key table as the constructor used, so no event
        // reaches a destroyed watch.
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::RemoveListener(ToString(key), {this, &StartWatch::Heard});
    }

private:
    // Both adding and removing listeners go through this table, so a new entry is enough to have
    // its event printed.
    static constexpr BrindelEventType kKeys[] = {
        BrindelEventType::SERVER_CONFIG_LOADED,   BrindelEventType::FB_INIT_COMPLETE_ATTEMPT,
        BrindelEventType::GUEST_AUTH_ATTEMPT,     BrindelEventType::FB_CONNECT_ATTEMPT,
        BrindelEventType::APPLE_AUTH_ATTEMPT,     BrindelEventType::FB_LOGIN_SUCCESS,
        BrindelEventType::FB_LOGIN_FAIL,          BrindelEventType::AUTHHASH_SET,
        BrindelEventType::USER_CHANGED,           BrindelEventType::SOCKET_CONNECTED,
        BrindelEventType::AUTHENTICATE_COMPLETE,  BrindelEventType::POPUP_OPEN_COMPLETE,
        BrindelEventType::POPUP_CLOSE_COMPLETE,   BrindelEventType::RELOAD_LOBBY_AS_NEW_USER,
        BrindelEventType::RELOAD_LOBBY_AS_GUEST,  BrindelEventType::RELOAD_LOBBY_AS_FB_USER,
        BrindelEventType::RELOAD_LOBBY_AS_APPLE_USER, BrindelEventType::RELOAD_LOBBY_AFTER_DISCONNECT,
        BrindelEventType::MARKETING_EVENTS_ALLOWED, BrindelEventType::GDM_GAMES_SET,
        BrindelEventType::DAILY_SPIN_COMPLETE,
    };

    void Heard(const Ostrel::Events::IEvent& event) {
        std::string line = "  event " + event.GetEventType();
        const KBDialog* dialog = nullptr;
        // Popup events carry the dialog they are about, and its name ends the line; other events
        // print their type alone.
        if (auto* open = dynamic_cast<const PopupManager::PopupOpenCompleteEvent*>(&event)) dialog = open->dialog;
        if (auto* closed = dynamic_cast<const PopupManager::PopupCloseCompleteEvent*>(&event)) dialog = closed->dialog;
        if (dialog) line += " " + std::string(ToString(dialog->GetDialogName()));
        output_(line);
    }

    Output output_;
};

// Owns the one watch there can be; null means that no events are being printed. Resetting it runs
// the destructor, which removes the listeners.
std::unique_ptr<StartWatch>& Watch() {
    static std::unique_ptr<StartWatch> watch;
    return watch;
}

Step Lobby(const std::string& args, const Output& output) {
    std::istringstream in(args);
    std::string verb, what, limit;
    in >> verb >> what >> limit;
    double seconds = 20;
    if (!limit.empty()) {
        // A limit that ScriptTimeLimit does not accept ends the command here, before any wait is
        // made.
        const auto given = ScriptTimeLimit(limit, "lobby", output);
        if (!given) return {};
        seconds = *given;
    }
    if (verb == "await") return Await(what, seconds, output);
    // watch takes no time limit, so "watch off 5" falls through to the usage line.
    if (verb == "watch" && (what.empty() || what == "off") && limit.empty()) {
        // A second "watch" while one is running changes nothing; another watch would print each
        // event twice.
        if (what == "off")
            Watch().reset();
        else if (!Watch())
            Watch() = std::make_unique<StartWatch>(output);
        return {};
    }
    output("  usage: lobby await title|buttons|signed-in|loaded [SECONDS] | lobby watch [off]");
    return {};
}

// The resident set from the kernel's status file; -1 when it cannot be read.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test.
        if (line.rfind("VmRSS:", 0) != 0) continue;
        // The label is 6 characters long, so the number is read from just after it: "VmRSS:   5120
        // kB" gives 5120.
        std::istringstream fields(line.substr(6));
        long kb = -1;
        fields >> kb;
        return kb;
    }
    return -1;
}

Step Process(const std::string& args, const Output& output) {
    if (!args.empty()) {
        output("  usage: process");
        return {};
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Joins whole seconds and microseconds into milliseconds: 1 s and 250000 us give 1000 + 250 =
    // 1250.
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    // The steady clock does not jump when the system time is set, so the difference is true
    // running time. The processor time printed beside it can be larger, as it adds up all threads.
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProgramStart()).count();
    line << "  process: cpu_ms " << ms(usage.ru_utime) + ms(usage.ru_stime) << " rss_kb " << ResidentKilobytes()
         << " wall_ms " << wallMs;
    output(line.str());
    return {};
}

} // namespace

void RegisterLobbyScriptCommands() {
    (void)ProgramStart();
    // Both counters go back together, so that no earlier sign-in is left to satisfy a wait and
    // awaited is not left above completed.
    SignInsCompleted() = 0;
    SignInsAwaited() = 0;
    const auto key = ToString(BrindelEventType::AUTHENTICATE_COMPLETE);
    // Registering again must not add the listener twice, or one sign-in would count as two and end
    // a later wait too soon.
    if (!Ostrel::Events::EventDispatcher::HasListener(key, Ostrel::Events::Callback(&CountSignIn)))
        Ostrel::Events::EventDispatcher::AddListener(key, Ostrel::Events::Callback(&CountSignIn));
    ScriptDriver::RegisterExtension(
        "lobby",
        {"Lobby",
         {{"await title|buttons|signed-in|loaded [SECONDS]",
           "wait for the title dialog, its log-in buttons, the next sign-in or the lobby load (20 s)"},
          {"watch [off]", "print the start's events as they are posted, or stop"}}},
        Lobby);
    ScriptDriver::RegisterExtension(
        "process", {"Platform", {{"", "print the program's processor time, resident memory and running time"}}},
        Process);
}

} // namespace Kestro
