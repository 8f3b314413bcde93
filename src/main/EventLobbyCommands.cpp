/*
 * Handles the script command that builds a row of event tiles from the game hub's answer and
 * prints what each tile shows. A command line goes through Command to Show, which picks the
 * player, sends the request and returns a step that the driver polls. The answer arrives later in
 * a callback, which runs BuildTiles and prints its text. The callbacks and the step share one
 * flag, so the step ends on success, on an empty answer and on failure alike.
 */
#include "main/EventLobbyCommands.h"

#include <memory>
#include <sstream>
#include <string>

#include "app/App.h"
#include "lobby/eventlobby/GameTile.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::GameTile;
using EventGameListResponse = Ostrel::GameHub::GameService::EventGameListAPI::EventGameListResponse;

const char* StatusName(GameTile::ColumnStatus status) {
    switch (status) {
    case GameTile::ColumnStatus::active: return "active";
    case GameTile::ColumnStatus::upcoming: return "upcoming";
    default: return "expired";
    }
}

// Replaces the tiles of an earlier show.
Platform::GameObject* FreshTileRow() {
    auto* engine = Platform::Engine::Current();
    // Destroyed by name because no pointer to the row is kept between shows. Without an engine the
    // lookup is skipped and the new row is still created.
    if (auto* old = engine ? engine->FindByName("EventLobbyTiles") : nullptr) Platform::GameObject::Destroy(old);
    return Platform::GameObject::Create("EventLobbyTiles");
}

std::string BuildTiles(const EventGameListResponse& answer) {
    if (answer.GameLists.empty()) return "  eventlobby: no event game lists";
    const auto& list = answer.GameLists.front();
    std::ostringstream out;
    out << "  eventlobby: " << list.Name.value_or(list.Id.value_or("(unnamed)")) << ", "
        << (list.Columns ? list.Columns->size() : 0) << " columns";
    // Returning before FreshTileRow means an answer without columns leaves the row of an earlier
    // show in place.
    if (!list.Columns) return out.str();
    auto* row = FreshTileRow();
    int index = 0;
    for (const auto& column : *list.Columns) {
        auto* object = Platform::GameObject::Create("Tile" + std::to_string(index), row);
        auto* tile = object->AddComponent<GameTile>();
        // The two widgets are attached before SetGameInfo and Init run, and the button is read
        // back below to print whether the view is on.
        tile->tile = object->AddComponent<Platform::UI::Image>();
        tile->viewButton = Platform::GameObject::Create("View", object)->AddComponent<Platform::UI::Button>();
        // Each column is passed in as active, but the printed status is read from
        // tile->eventStatus afterwards.
        const auto game = tile->SetGameInfo(column, GameTile::ColumnStatus::active);
        tile->Init(index);
        out << "\n  tile " << index << ": " << (game.empty() ? "(nothing to show)" : game) << ", "
            << StatusName(tile->eventStatus);
        if (tile->currentMachine) out << ", board " << tile->currentMachine->LeaderboardId.value_or("-");
        if (!tile->altGameName.empty()) out << ", earlier " << tile->altGameName;
        out << ", view " << (tile->viewButton->interactable ? "on" : "off");
        ++index;
    }
    return out.str();
}

ScriptDriver::Step Show(const std::string& userId, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    App* app = App::Instance();
    if (!app || !app->GameService() || !app->GameService()->EventGameList) {
        output("  eventlobby: no application object to ask the game hub with (after the boot)");
        return step;
    }
    std::string player = userId;
    // A typed id wins over the signed-in player's. If neither gives one, nothing is sent and the
    // usage line is printed.
    if (player.empty() && app->UserInfo()) player = app->UserInfo()->ID.value_or("");
    if (player.empty()) {
        output("  usage: eventlobby show [USERID] (signed in, or with a player id)");
        return step;
    }
    // Held by shared_ptr because the callbacks and the step's condition outlive this call.
    auto done = std::make_shared<bool>(false);
    app->GameService()->EventGameList->EventGameList(
        player,
        [done, output](const auto&, const std::optional<EventGameListResponse>& answer) {
            *done = true;
            output(answer ? BuildTiles(*answer) : "  eventlobby: an empty answer");
        },
        [done, output](const auto&, const std::string& failure) {
            *done = true;
            output("  eventlobby: the event game lists failed: " + failure);
        });
    step.doneWhen = [done] { return *done; };
    return step;
}

ScriptDriver::Step Command(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, userId;
    in >> verb >> userId;
    if (verb == "show") return Show(userId, output);
    output("  usage: eventlobby show [USERID]");
    return {};
}

} // namespace

void RegisterEventLobbyScriptCommands() {
    ScriptDriver::RegisterExtension(
        "eventlobby",
        {"Lobby",
         {{"show [USERID]", "build the event tiles from the player's event game lists and print what each shows"}}},
        Command);
}

} // namespace Kestro
