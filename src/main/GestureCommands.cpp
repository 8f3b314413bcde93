/*
 * Gives scripts pointer gestures on scene objects and a printed view of the open sub-lobby. Hold
 * and Drag check their arguments and both go to Gesture, which presses at once and returns a step
 * that moves and releases as game time passes. The pointer stays down between those checks, so the
 * release belongs to the step and not to the command. SubLobby only reads the scene and finishes
 * immediately.
 */
#include "main/GestureCommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

#include "framework/text/InvariantParse.h"
#include "lobby/sublobby/CasinoSubLobby.h"
#include "lobby/sublobby/FavoritesSubLobby.h"
#include "lobby/sublobby/GameButton.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"

namespace Kestro {
namespace {

using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;
using FloatStyle = Ostrel::Text::InvariantParse::FloatStyle;

std::optional<double> Number(const std::string& text) {
    return Ostrel::Text::InvariantParse::Double(text, FloatStyle::Exact);
}

// Presses PATH, keeps still for `still` seconds, moves by (dx, dy) spread over the next
// `seconds` and releases, all in game time.
Step Gesture(const std::string& word, const std::string& path, double dx, double dy, double seconds, const Output& output,
             double still = 0) {
    auto* engine = Platform::Engine::Current();
    auto* object = engine ? engine->FindByPath(path) : nullptr;
    if (!object || !object->ActiveInHierarchy()) {
        output("  " + word + ": nothing active at " + path);
        return {};
    }
    // The press is sent before the step exists. If it reaches nothing, no step is made and so no
    // move or release follows.
    if (!Platform::UI::Input::PointerDown(*object)) {
        output("  " + word + ": the press reached nothing");
        return {};
    }
    const double start = Platform::Time::TimeSinceStart();
    // The share of the path already sent, kept outside the condition so that it lasts from one
    // check to the next.
    auto moved = std::make_shared<double>(0);
    Step step;
    // Ten seconds beyond the planned length of the gesture.
    step.timeoutSeconds = still + seconds + 10;
    step.onTimeout = "  " + word + ": the gesture did not end";
    step.doneWhen = [=] {
        // Negative during the still phase, so the pointer rests until that time is over.
        const double elapsed = Platform::Time::TimeSinceStart() - start - still;
        if (elapsed < 0) return false;
        // Moves are sent as differences. For 300 units over 2 seconds, a check at 0.5 s has share
        // 0.25 and sends 75, and one at 1 s has share 0.5 and sends another 75. Capping at 1 keeps
        // a late frame from overshooting, and a length of 0 sends the whole way in one move.
        const double share = seconds > 0 ? std::min(1.0, elapsed / seconds) : 1.0;
        if (share > *moved) {
            const double part = share - *moved;
            Platform::UI::Input::PointerMove({static_cast<float>(dx * part), static_cast<float>(dy * part)});
            *moved = share;
        }
        // By now the share has reached 1, so the full distance is sent before the release.
        if (elapsed < seconds) return false;
        Platform::UI::Input::PointerUp();
        output("  " + word + ": released " + path);
        return true;
    };
    return step;
}

Step Hold(const std::string& args, const Output& output) {
    std::istringstream in(args);
    std::string path, time, extra;
    in >> path >> time >> extra;
    auto seconds = Number(time);
    if (path.empty() || !seconds || *seconds < 0 || *seconds > 600 || !extra.empty()) {
        output("  hold: usage: hold PATH SECONDS");
        return {};
    }
    // A hold is a drag of no distance, with the time spent in the moving phase.
    return Gesture("hold", path, 0, 0, *seconds, output);
}

Step Drag(const std::string& args, const Output& output) {
    std::istringstream in(args);
    std::string path, x, y, time, hold, extra;
    in >> path >> x >> y >> time >> hold >> extra;
    auto dx = Number(x), dy = Number(y), seconds = Number(time);
    // HOLD may be left out and is then 0. A HOLD that isn't a number gives an empty value and is
    // refused below.
    auto still = hold.empty() ? std::optional<double>(0) : Number(hold);
    // Everything is checked before the press, so a mistyped command doesn't leave the pointer
    // down. A leftover word is refused too.
    if (path.empty() || !dx || !dy || !seconds || *seconds < 0 || *seconds > 600 || !still || *still < 0 ||
        *still > 600 || !extra.empty() || std::abs(*dx) > 1e5 || std::abs(*dy) > 1e5) {
        output("  drag: usage: drag PATH X Y SECONDS [HOLD]");
        return {};
    }
    return Gesture("drag", path, *dx, *dy, *seconds, output, *still);
}

std::string ButtonText(const Morrowgate::KestroCasino::GameButton& button) {
    std::string text = button.savedGameInfo ? button.savedGameInfo->Title.value_or("?") : "?";
    text += " (" + button.Object().Path() + ")";
    // Lock and banner are printed only when active in the hierarchy, so the text follows what is
    // shown and not what is merely attached.
    if (button.unlockLevelText && button.unlockLevelText->Object().ActiveInHierarchy())
        text += " locked: " + button.unlockLevelText->GetText();
    if (button.banner && button.banner->Object().ActiveInHierarchy() && button.banner->skeletonData)
        text += " banner " + button.banner->skeletonData->name;
    if (button.IsFavorited()) text += " favourite";
    return text;
}

// The open sub-lobby's buttons in strip order.
Step SubLobby(const std::string& args, const Output& output) {
    auto* engine = Platform::Engine::Current();
    if (args != "show" || !engine) {
        output("  sublobby: usage: sublobby show");
        return {};
    }
    auto* casino = engine->FindFirst<Morrowgate::KestroCasino::CasinoSubLobby>();
    auto* favorites = engine->FindFirst<Morrowgate::KestroCasino::FavoritesSubLobby>();
    // The casino sub-lobby is preferred when both kinds are found, and the favourites' content is
    // used only without it.
    Platform::GameObject* content = casino ? casino->content : favorites ? favorites->contentTransform : nullptr;
    if (!content) {
        output("  sublobby: none open");
        return {};
    }
    output(std::string("  sublobby: ") + (casino ? casino->openGamesList ? casino->openGamesList->Type.value_or("") : "" : "favorites") +
           (favorites && favorites->editMode ? " (edit mode)" : ""));
    for (auto* column : content->Children()) {
        // Objects marked for destruction can still be listed as children, and printing them would
        // show buttons that are on their way out.
        if (column->IsDestroying()) continue;
        // A child of the strip is either a button itself or a column that holds several. The first
        // prints on its own line, the second as one line in brackets such as [A | B].
        if (auto* button = column->GetComponent<Morrowgate::KestroCasino::GameButton>()) {
            output("    " + ButtonText(*button));
            continue;
        }
        std::string line;
        for (auto* child : column->Children())
            if (auto* button = child->GetComponent<Morrowgate::KestroCasino::GameButton>(); button && !child->IsDestroying())
                line += (line.empty() ? "" : " | ") + ButtonText(*button);
        output("    [" + line + "]");
    }
    return {};
}

} // namespace

void RegisterGestureScriptCommands() {
    ScriptDriver::RegisterExtension(
        "sublobby", {"Lobby", {{"show", "print the open sub-lobby's game buttons in strip order with locks and banners"}}},
        SubLobby);
    ScriptDriver::RegisterExtension(
        "hold", {"Script", {{"PATH SECONDS", "press the object at PATH and release it after SECONDS of game time"}}}, Hold);
    ScriptDriver::RegisterExtension(
        "drag",
        {"Script",
         {{"PATH X Y SECONDS [HOLD]",
           "press the object at PATH (holding it still for HOLD seconds), move the pointer by X, Y over SECONDS and release"}}},
        Drag);
}

} // namespace Kestro
