/*
 * Lets a script wait for the main lobby row, print it, tap one of its buttons and follow the game
 * requests that result, and save the screen as an SVG file. Row splits its arguments into words
 * and picks the form; await hands a condition back to the script driver, while the other forms
 * finish at once. The request watch outlives the command that started it, held by a static pointer
 * until it is turned off. Navigator and engine are looked up when needed, because a script can run
 * before they exist.
 */
#include "main/RowCommands.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/events/EventDispatcher.h"
#include "games/LoadGameRequestEvent.h"
#include "lobby/navigator/LobbyNavigator.h"
#include "lobby/navigator/NavGridButton.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenPicture.h"

namespace Kestro {
namespace {

using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

constexpr const char* kUsage = "  usage: row await [SECONDS] | row show | row tap game|lobby|sale|favorites|spotlight | row watch [off]";

// "Column2: slots lobby button slots [nav_lobby_slots]; table ..."
std::string RowText(const LobbyNavigator& navigator) {
    std::ostringstream out;
    int shown = 0;
    for (const auto& column : navigator.columns) {
        auto* object = column.object.Get();
        // A column's object may be gone while its entry is still listed, so the reference is
        // resolved and tested first.
        if (!object || !object->ActiveSelf()) continue;
        ++shown;
        out << "  " << object->Name() << ":";
        for (auto* child : object->Children()) {
            auto* button = child->GetComponent<Morrowgate::KestroCasino::NavGridButton>();
            // Children without a button component, hidden ones and those already being destroyed
            // are left out of the text.
            if (!button || !child->ActiveSelf() || child->IsDestroying()) continue;
            out << " " << child->Name() << " (" << button->Describe();
            std::string icons;
            for (auto* image : child->GetComponentsInChildren<Platform::UI::Image>()) {
                // The image on the button object itself is skipped, so the list names the sprites
                // of its descendants.
                if (!image->GetSprite() || &image->Object() == child) continue;
                if (!icons.empty()) icons += ", ";
                icons += image->SpriteName();
            }
            if (!icons.empty()) out << "; icons " << icons;
            out << ")";
        }
        out << "\n";
    }
    std::string text = out.str();
    // Drops the last line break, which the output does not need.
    if (!text.empty()) text.pop_back();
    // The count tells a row with no active column from one whose columns hold no buttons: the
    // latter still prints the column names.
    return shown ? text : "  row: empty";
}

class GameRequestWatch {
public:
    explicit GameRequestWatch(Output output) : output_(std::move(output)) {
        Ostrel::Events::EventDispatcher::AddListener("LOAD_GAME_REQUEST", {this, &GameRequestWatch::Heard});
    }
    // Removal names the same object and method as the constructor did. Without it the dispatcher
    // would go on calling a destroyed object after "row watch off".
    ~GameRequestWatch() {
        Ostrel::Events::EventDispatcher::RemoveListener("LOAD_GAME_REQUEST", {this, &GameRequestWatch::Heard});
    }

private:
    void Heard(const Ostrel::Events::IEvent& event) {
        const auto* request = dynamic_cast<const Morrowgate::KestroCasino::LoadGameRequestEvent*>(&event);
        if (!request) return;
        // Title and name are optional in the request; a missing one prints as empty text.
        output_("  event LOAD_GAME_REQUEST \"" + request->gameInfo.Title.value_or("") + "\" (" +
                request->gameInfo.Name.value_or("") + ") from " + request->currentLobby);
    }
    Output output_;
};

std::unique_ptr<GameRequestWatch>& Watch() {
    static std::unique_ptr<GameRequestWatch> watch;
    return watch;
}

Step Row(const std::string& args, const Output& output) {
    std::istringstream in(args);
    // A third word lands in extra and sends await, tap and watch to the usage line. For show an
    // empty second word is test enough, since extra cannot be filled without it.
    std::string verb, what, extra;
    in >> verb >> what >> extra;
    if (verb == "await" && extra.empty()) {
        double seconds = 20;
        if (!what.empty()) {
            const auto given = ScriptTimeLimit(what, "row", output);
            if (!given) return {};
            seconds = *given;
        }
        Step step;
        step.timeoutSeconds = seconds;
        step.onTimeout = "  row: not built within " + std::to_string(static_cast<int>(seconds)) + " s";
        // Runs again at later frames and looks the navigator up each time, so await may be given
        // before the lobby exists. The row counts as built when it has at least one column and
        // also reports itself complete.
        step.doneWhen = [] {
            auto* navigator = LobbyNavigator::Instance();
            return navigator && !navigator->columns.empty() && navigator->IsRowComplete();
        };
        return step;
    }
    if (verb == "tap" && !what.empty() && extra.empty()) {
        auto* navigator = LobbyNavigator::Instance();
        if (!navigator) {
            output("  row: no lobby row");
            return {};
        }
        for (const auto& column : navigator->columns) {
            auto* object = column.object.Get();
            // Tap goes by ActiveInHierarchy where show goes by ActiveSelf, so show may print a
            // button that tap passes over.
            if (!object || !object->ActiveInHierarchy()) continue;
            for (auto* child : object->Children()) {
                auto* button = child->GetComponent<Morrowgate::KestroCasino::NavGridButton>();
                // The description must start with the kind and a space. Searching backwards from
                // position 0 tests just the start, so "game" matches "game ..." but not a longer
                // word beginning with the same letters.
                if (!button || !child->ActiveInHierarchy() || button->Describe().rfind(what + " ", 0) != 0) continue;
                output("  row: tap " + child->Path());
                if (!Platform::UI::Input::Tap(*child)) output("  row: the tap reached nothing");
                // The first match in column and child order ends the command, even when the tap
                // reached nothing.
                return {};
            }
        }
        output("  row: no " + what + " button shown");
        return {};
    }
    if (verb == "show" && what.empty()) {
        auto* navigator = LobbyNavigator::Instance();
        output(navigator ? RowText(*navigator) : "  row: no lobby row");
        return {};
    }
    if (verb == "watch" && (what.empty() || what == "off") && extra.empty()) {
        // A second watch keeps the running one, so requests are not printed twice. Resetting the
        // pointer runs the destructor, which removes the listener; off without a watch does
        // nothing.
        if (what == "off")
            Watch().reset();
        else if (!Watch())
            Watch() = std::make_unique<GameRequestWatch>(output);
        return {};
    }
    output(kUsage);
    return {};
}

Step Screen(const std::string& args, const Output& output) {
    if (args.empty()) {
        output("  usage: screen FILE");
        return {};
    }
    auto* engine = Platform::Engine::Current();
    if (!engine) {
        output("  screen: no engine");
        return {};
    }
    std::ofstream file(args, std::ios::binary | std::ios::trunc);
    const std::string svg = Platform::UI::ScreenPicture::Svg(*engine);
    file << svg;
    // Closing writes out what is still buffered, so the test below covers a failed open, write or
    // flush alike.
    file.close();
    output(file ? "  screen: wrote " + args : "  screen: could not write " + args);
    return {};
}

} // namespace

void RegisterRowScriptCommands() {
    ScriptDriver::RegisterExtension(
        "row",
        {"Lobby",
         {{"await [SECONDS]", "wait until the main lobby row is built with all its buttons (20 s)"},
          {"show", "print the main row's columns and buttons in order with their icons"},
          {"tap game|lobby|sale|favorites|spotlight", "tap the first shown button of that kind"},
          {"watch [off]", "print each game request as it is posted, or stop"}}},
        Row);
    ScriptDriver::RegisterExtension("screen", {"Script", {{"FILE", "write the visible object tree as an SVG picture"}}},
                                    Screen);
}

} // namespace Kestro
