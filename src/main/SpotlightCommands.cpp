/*
 * Prints the spotlight's widget, stored values and open dialog, or opens that dialog through the
 * lobby's own function. "show" runs two independent reports, so a missing widget does not hide the
 * dialog's games, or the other way round. Both look up their objects on each call and keep nothing
 * between calls. Opening does not wait for the dialog to finish, and it prints only on failure.
 */
#include "main/SpotlightCommands.h"

#include <string>

#include "lobby/sublobby/GameButton.h"
#include "lobby/sublobby/SpotlightDialog.h"
#include "lobby/sublobby/SpotlightGamesView.h"
#include "lobby/sublobby/SpotlightWidget.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/LocalSettings.h"
#include "platform/ui/Button.h"
#include "ui/dialogs/PopupManager.h"

namespace Kestro {
namespace {

using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;
using namespace Morrowgate::KestroCasino;

void ShowWidget(const Output& output) {
    auto* engine = Platform::Engine::Current();
    auto* widget = engine ? engine->FindFirst<SpotlightWidget>() : nullptr;
    if (!widget) {
        output("  spotlight: no widget in the lobby");
    } else {
        // A widget without a button is reported as deactivated.
        const bool active = widget->button && widget->button->interactable;
        output(std::string("  spotlight widget: ") + (widget->IsNew() ? "new" : "neutral") + ", " +
               (active ? "active" : "deactivated"));
    }
    auto* settings = Platform::LocalSettings::Current();
    // Without settings the report ends after the widget line.
    if (!settings) return;
    // HasKey() is asked first so that a stored 0 is told apart from no value, which prints "none".
    output("  stored SpotlightStatus " +
           (settings->HasKey(SpotlightWidget::SPOTLIGHT_PREFS_KEY) ? std::to_string(settings->GetInt(SpotlightWidget::SPOTLIGHT_PREFS_KEY))
                                                                   : std::string("none")) +
           ", SpotlightAccessed " +
           (settings->HasKey("SpotlightAccessed") ? settings->GetString("SpotlightAccessed") : std::string("none")));
}

void ShowDialog(const Output& output) {
    auto* popups = PopupManager::Instance();
    // Null without a popup manager, without an active spotlight dialog, or when the active one is
    // of another type.
    auto* dialog = popups ? dynamic_cast<SpotlightDialog*>(popups->GetActiveDialog(DialogName::SPOTLIGHT)) : nullptr;
    if (!dialog || !dialog->spotlightLobby) {
        output("  spotlight dialog: not open");
        return;
    }
    // Counts list entries, including any skipped below: with five entries and one already gone, it
    // says 5 games and four lines follow.
    output("  spotlight dialog: " + std::to_string(dialog->spotlightLobby->gameButtons.size()) + " games");
    for (const auto& weak : dialog->spotlightLobby->gameButtons) {
        auto* object = weak.Get();
        auto* button = object ? object->GetComponent<GameButton>() : nullptr;
        // The list holds weak references, so an entry may be gone, have no GameButton, or be on
        // its way to destruction.
        if (!button || object->IsDestroying()) continue;
        // Both a missing game record and a record without a title come out as "?".
        std::string line = button->savedGameInfo ? button->savedGameInfo->Title.value_or("?") : "?";
        line += " (" + object->Path() + ")";
        if (button->IsFavorited()) line += " favourite";
        if (!button->HeartInteractable()) line += ", not yet unlocked";
        output("    " + line);
    }
}

Step Spotlight(const std::string& args, const Output& output) {
    if (args == "show") {
        ShowWidget(output);
        ShowDialog(output);
        return {};
    }
    if (args == "open") {
        if (!OpenSpotlightDialog()) output("  spotlight: the dialog did not open");
        return {};
    }
    output("  spotlight: usage: spotlight show|open");
    return {};
}

} // namespace

void RegisterSpotlightScriptCommands() {
    ScriptDriver::RegisterExtension(
        "spotlight",
        {"Lobby",
         {{"show", "print the spotlight widget's state, its stored status and time, and the open spotlight dialog's games"},
          {"open", "open the spotlight dialog with the spotlight's games, as a link does"}}},
        Spotlight);
}

} // namespace Kestro
