/*
 * Registers one script command that can post events through the shared dispatcher, print the lobby
 * chrome as it stands, or listen for navigation events. The command text is split into words and
 * the first word picks the path; text that fits no form gets the usage line. Posting and printing
 * finish at once, while listening outlives the command through a single watcher in static storage.
 * Printing looks its widgets up anew on each call, so no pointer to a scene object is kept between
 * commands.
 */
#include "main/ChromeCommands.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "events/lobby/ToggleBlockInteraction.h"
#include "events/store/ToggleSaleEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/chrome/BottomBarManager.h"
#include "lobby/chrome/NavButtonWidget.h"
#include "lobby/chrome/NewsTicker.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::BrindelEventType;
using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// The keys a script may post bare; the flag of SET_SALE_STATUS and BLOCK_INTERACTION comes
// with on|off.
const std::vector<std::string>& BareKeys() {
    // Built on the first call and kept from then on. A key outside this list is refused by Post,
    // so a mistyped name is reported instead of being dispatched.
    static const std::vector<std::string> keys{
        "WEBVIEW_OPENED", "WEBVIEW_CLOSED", "SUBMENU_OPENED", "VAULT_OPEN", "VAULT_CLOSE", "VIP_OPEN", "VIP_CLOSE",
        "RESET_NAV_HOME_BUTTON_STACK", "BACK_BUTTON_LOCKED", "BACK_BUTTON_UNLOCKED", "NEWS_CHANGED",
        "RETURN_TO_LOBBY", "RIGHT_BAR_OPEN", "GAME_LOAD", "GAME_LOADED"};
    return keys;
}

constexpr const char* kUsage = "  usage: chrome post KEY [on|off] | chrome state | chrome watch [off]";

Step Post(const std::string& key, const std::string& flag, const Output& output) {
    using Ostrel::Events::EventDispatcher;
    // A missing or misspelt flag also gives false here, so the check below has to tell "off" from
    // the rest: an empty flag or "yes" is refused, not taken as off.
    const bool on = flag == "on";
    if (key == "SET_SALE_STATUS" || key == "BLOCK_INTERACTION") {
        if (!on && flag != "off") {
            output("  chrome: " + key + " takes on|off");
            return {};
        }
        if (key == "SET_SALE_STATUS")
            EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ToggleSaleEvent(on));
        else
            EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ToggleBlockInteraction(on, "script"));
        return {};
    }
    // The flag must be absent for these keys. "VAULT_OPEN on" matches a name but falls through to
    // the message below, which repeats both words.
    for (const auto& bare : BareKeys())
        if (bare == key && flag.empty()) {
            EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(key));
            return {};
        }
    output("  chrome: cannot post " + key + (flag.empty() ? "" : " " + flag));
    return {};
}

// A null figure and a first track with nothing playing both give "none", so the caller needs no
// check of its own.
std::string AnimationOf(Platform::UI::SkeletonAnimation* figure) {
    auto current = figure ? figure->State().GetCurrent(0) : nullptr;
    return current ? current->AnimationName() : "none";
}

// Without an engine nothing is printed, not even the bottom bar. A missing corner button is
// reported in words, while a missing news ticker just leaves its line out.
void State(const Output& output) {
    auto* engine = Platform::Engine::Current();
    if (!engine) return;
    if (auto* nav = engine->FindFirst<NavButtonWidget>()) {
        std::string stack;
        // Joins the states in stored order: two states A and B give "A>B", and an empty stack
        // gives empty brackets in the line below.
        for (auto state : nav->stateStack) stack += (stack.empty() ? "" : ">") + NavButtonWidget::StateString(state);
        output("  chrome: corner " + nav->GetCurrentStateString() + " (" + stack + ") anim " + AnimationOf(nav->buttonAnim));
    } else {
        output("  chrome: no corner button");
    }
    if (auto* ticker = engine->FindFirst<NewsTicker>()) {
        std::string line = "  chrome: news";
        for (const auto& headline : ticker->Headlines()) line += " [" + headline + "]";
        // Rounds to the nearest whole unit, so 12.6 prints as 13. The place is left out when the
        // ticker has no layout rectangle.
        if (ticker->layoutRect)
            line += " x " + std::to_string(static_cast<int>(std::lround(ticker->layoutRect->anchoredPosition.x)));
        output(line);
    }
    auto* lobby = LobbyManager::Instance();
    auto* bar = lobby ? lobby->bottomBarManager : nullptr;
    // A missing lobby manager or bar also prints as hidden, so "hidden" does not prove that the
    // bar exists.
    output(std::string("  chrome: bottom bar ") + (bar && bar->Object().ActiveSelf() ? "shown" : "hidden"));
}

// Ties the listeners to the object's lifetime: the destructor removes the same pairs of object and
// method that the constructor added. The registrations hold this object's address, so it must stay
// in one place while it listens.
class Watch {
public:
    explicit Watch(Output output) : output_(std::move(output)) {
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, {this, &Watch::Heard});
    }
    ~Watch() {
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, {this, &Watch::Heard});
    }

private:
    // Both the constructor and the destructor walk this list, so a key added here is registered
    // and removed alike.
    static constexpr const char* kKeys[] = {"NAVIGATION_HOME", "NAVIGATION_BACK", "BLOCK_INTERACTION"};
    void Heard(const Ostrel::Events::IEvent& event) {
        std::string line = "  event " + event.GetEventType();
        // The event's type is tested, not its key, because the flag and source exist just on this
        // type. After "chrome post BLOCK_INTERACTION on" the line ends in "true script".
        if (auto* block = dynamic_cast<const Morrowgate::KestroCasino::ToggleBlockInteraction*>(&event))
            line += std::string(block->blocked ? " true " : " false ") + block->source;
        output_(line);
    }
    Output output_;
};

std::unique_ptr<Watch>& CurrentWatch() {
    static std::unique_ptr<Watch> watch;
    return watch;
}

Step Chrome(const std::string& args, const Output& output) {
    std::istringstream in(args);
    // The fourth word exists to catch surplus text: "post KEY on more" fills it and is answered
    // with the usage line.
    std::string verb, key, flag, extra;
    in >> verb >> key >> flag >> extra;
    if (verb == "post" && !key.empty() && extra.empty()) return Post(key, flag, output);
    if (verb == "state" && key.empty()) {
        State(output);
        return {};
    }
    if (verb == "watch" && (key.empty() || key == "off") && flag.empty()) {
        // Dropping the watcher is what unregisters its listeners, and "watch off" with none
        // running does nothing. A second "watch" keeps the running one with its first output, so
        // events are not printed twice.
        if (key == "off")
            CurrentWatch().reset();
        else if (!CurrentWatch())
            CurrentWatch() = std::make_unique<Watch>(output);
        return {};
    }
    output(kUsage);
    return {};
}

} // namespace

void RegisterChromeScriptCommands() {
    ScriptDriver::RegisterExtension(
        "chrome",
        {"Lobby",
         {{"post KEY [on|off]",
           "post a chrome event: WEBVIEW_OPENED, WEBVIEW_CLOSED, SUBMENU_OPENED, VAULT_OPEN|CLOSE, VIP_OPEN|CLOSE, "
           "RESET_NAV_HOME_BUTTON_STACK, BACK_BUTTON_LOCKED|UNLOCKED, NEWS_CHANGED, RETURN_TO_LOBBY, RIGHT_BAR_OPEN, "
           "GAME_LOAD, GAME_LOADED, or SET_SALE_STATUS|BLOCK_INTERACTION on|off"},
          {"state", "print the corner button's states, the news row's headlines and place, and the bottom bar"},
          {"watch [off]", "print the navigation and interaction-block events as they are posted, or stop"}}},
        Chrome);
}

} // namespace Kestro
