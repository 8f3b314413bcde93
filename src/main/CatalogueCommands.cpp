/*
 * Loads the lobby's game catalogue from the game hub on a script's request and prints a summary of
 * it. Load checks that the boot is done and a session is available, finds or creates the catalogue
 * object, then sends the navigation request and returns a step that ends when either callback has
 * run. The reply fills the catalogue before Summary reads it. The show command prints whatever
 * catalogue exists and never creates one.
 */
#include "main/CatalogueCommands.h"

#include <memory>
#include <sstream>

#include "app/App.h"
#include "framework/core/OstrelManager.h"
#include "lobby/catalogue/GameDataManager.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "server/api/NavigationAPI.h"
#include "server/core/GameService.h"

namespace Kestro {
namespace {

using Ostrel::GameHub::GameService;
using Ostrel::GameHub::WebRequestResultPtr;
using NavigationResponse = GameService::NavigationAPI::NavigationResponse;
using Morrowgate::KestroCasino::App;

// Counts come from the stored lists, while titles need a matching game. With 3 favourites of which
// one has no known game, the line says 3 but names two.
std::string Summary(const GameDataManager& catalogue) {
    std::ostringstream out;
    out << "  catalogue: " << catalogue.GameLists().size() << " game lists, " << catalogue.GetGames().size() << " games";
    out << "\n  favourites " << catalogue.GetFavorites().size() << " of " << catalogue.MaxFavoriteGamesAllowed() << ":";
    for (const auto& id : catalogue.GetFavoritesGameIds())
        if (auto game = catalogue.GetGameInfoById(id)) out << " " << game->Title.value_or(id) << ";";
    auto spotlight = catalogue.GetSpotlightMachines();
    out << "\n  spotlight " << spotlight.size() << " of " << catalogue.MaxSpotlightMachines() << ":";
    for (const auto& entry : spotlight) {
        // A spotlight entry without a game still prints something: its id if it has one, otherwise
        // a question mark.
        auto game = catalogue.GetGameInfoById(entry->GameId.value_or(""));
        out << " " << (game ? game->Title.value_or("?") : entry->GameId.value_or("?"));
        if (entry->Label == "new") out << " (new)";
        out << ";";
    }
    out << "\n  unlocked games: " << catalogue.UnlockedGamesData().size();
    return out.str();
}

// Reuses the existing catalogue, so a load refreshes the object other code already sees. Only when
// there is none does it create a game object to carry a new one.
GameDataManager* Catalogue() {
    if (auto* catalogue = GameDataManager::Instance()) return catalogue;
    auto* object = Platform::GameObject::Create("GameDataManager");
    object->DontDestroyOnLoad();
    return object->AddComponent<GameDataManager>();
}

// Each refusal prints its reason and returns the step without a condition, so there is no request
// to wait for. A given hash is also stored in the application object, so it stays the
// application's hash after this command.
ScriptDriver::Step Load(const std::string& hash, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    auto* root = Ostrel::Core::OstrelManager::Instance();
    if (!root || root->Config().GameHubServer.empty()) {
        output("  usage: catalogue load [HASH] (after the boot)");
        return step;
    }
    App* app = App::Instance();
    if (!app || !app->GameService()) {
        output("  catalogue: no application object to ask the game hub with");
        return step;
    }
    // Without a hash the signed-in session asks, as the lobby's navigator does.
    if (hash.empty() && app->AuthHash().empty()) {
        output("  catalogue: not signed in (catalogue load HASH asks with a session of the script's)");
        return step;
    }
    // A developer tool: a given session hash is the script's, not a sign-in's.
    if (!hash.empty()) app->SetAuthHash(hash);
    const std::string session = hash.empty() ? app->AuthHash() : hash;
    auto* catalogue = Catalogue();
    // Shared with both callbacks, since the reply can arrive after Load has returned.
    auto done = std::make_shared<bool>(false);
    // The catalogue may be destroyed before the reply, so the callback holds a weak reference and
    // checks it before use.
    Platform::Weak<GameDataManager> watched(catalogue);
    app->GameService()->Navigation->GetNavigation(
        session,
        [done, watched, output](const WebRequestResultPtr&, const std::optional<NavigationResponse>& nav) {
            *done = true;
            auto* c = watched.Get();
            if (!c || !nav) {
                output("  catalogue: no navigation");
                return;
            }
            // Lists missing from the reply are passed on as empty ones, so the setters taking
            // plain vectors always get a value.
            c->SetGameLists(nav->gameLists.value_or(std::vector<Ostrel::GameHub::CoreGameInfo::GamesLists>{}));
            c->SetGames(nav->games.value_or(std::vector<Ostrel::GameHub::CoreGameInfo::Games>{}));
            c->SetFavorites(nav->favoriteGames);
            c->SetMaxSpotlightGames(nav->maxSpotlightGames, nav->spotlightGames);
            c->SetSpotlightMachines(nav->spotlightGames);
            c->SetUnlockedGames(nav->unlockedGames.value_or(std::vector<GameDataManager::GameUnlockInfo>{}));
            output(Summary(*c));
        },
        [done, output](const WebRequestResultPtr&, const std::string& failure) {
            *done = true;
            output("  catalogue: navigation failed: " + failure);
        });
    // Both callbacks set the flag before anything else, so a failed request or an empty reply ends
    // the wait just as a success does.
    step.doneWhen = [done] { return *done; };
    return step;
}

ScriptDriver::Step Command(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, word;
    in >> verb >> word;
    if (verb == "load") return Load(word, output);
    if (verb == "show") {
        auto* catalogue = GameDataManager::Instance();
        output(catalogue ? Summary(*catalogue) : "  catalogue: none (catalogue load HASH first)");
        return {};
    }
    output("  usage: catalogue load [HASH] | show");
    return {};
}

} // namespace

void RegisterCatalogueScriptCommands() {
    // The word after load can be a session hash, so it is declared to the driver as a secret.
    ScriptDriver::RegisterExtension(
        "catalogue",
        {"Lobby",
         {{"load [HASH]", "load the game catalogue (with this session hash, or the signed-in session's)"},
          {"show", "print the catalogue"}}},
        Command, ScriptDriver::SecretAfter("load"));
}

} // namespace Kestro
