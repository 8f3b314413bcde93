#include "main/CatalogueCommands.h"

#include <memory>
#include <sstream>

#include "framework/core/OstrelManager.h"
#include "lobby/catalogue/CatalogueServices.h"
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

// The game-hub client and session hash the catalogue asks for, until the application object
// supplies them.
class ScriptedCatalogueServices : public Platform::Component, public Morrowgate::KestroCasino::CatalogueServices {
public:
    Ostrel::GameHub::GameService* GameService() const override { return &service_; }
    std::string AuthHash() const override { return hash; }

    std::string hash;

private:
    mutable Ostrel::GameHub::GameService service_;
};

std::string Summary(const GameDataManager& catalogue) {
    std::ostringstream out;
    out << "  catalogue: " << catalogue.GameLists().size() << " game lists, " << catalogue.GetGames().size() << " games";
    out << "\n  favourites " << catalogue.GetFavorites().size() << " of " << catalogue.MaxFavoriteGamesAllowed() << ":";
    for (const auto& id : catalogue.GetFavoritesGameIds())
        if (auto game = catalogue.GetGameInfoById(id)) out << " " << game->Title.value_or(id) << ";";
    auto spotlight = catalogue.GetSpotlightMachines();
    out << "\n  spotlight " << spotlight.size() << " of " << catalogue.MaxSpotlightMachines() << ":";
    for (const auto& entry : spotlight) {
        auto game = catalogue.GetGameInfoById(entry->GameId.value_or(""));
        out << " " << (game ? game->Title.value_or("?") : entry->GameId.value_or("?"));
        if (entry->Label == "new") out << " (new)";
        out << ";";
    }
    out << "\n  unlocked games: " << catalogue.UnlockedGamesData().size();
    return out.str();
}

GameDataManager* Catalogue(const std::string& hash) {
    auto* engine = Platform::Engine::Current();
    auto* services = engine ? engine->FindFirst<ScriptedCatalogueServices>() : nullptr;
    if (!services) {
        auto* object = Platform::GameObject::Create("GameDataManager");
        object->DontDestroyOnLoad();
        services = object->AddComponent<ScriptedCatalogueServices>();
        object->AddComponent<GameDataManager>();
    }
    services->hash = hash;
    return GameDataManager::Instance();
}

ScriptDriver::Step Load(const std::string& hash, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    auto* root = Ostrel::Core::OstrelManager::Instance();
    if (!root || root->Config().GameHubServer.empty() || hash.empty()) {
        output("  usage: catalogue load HASH (after the boot)");
        return step;
    }
    auto* catalogue = Catalogue(hash);
    auto done = std::make_shared<bool>(false);
    Platform::Weak<GameDataManager> watched(catalogue);
    auto* services = Morrowgate::KestroCasino::CatalogueServices::Current();
    services->GameService()->Navigation->GetNavigation(
        hash,
        [done, watched, output](const WebRequestResultPtr&, const std::optional<NavigationResponse>& nav) {
            *done = true;
            auto* c = watched.Get();
            if (!c || !nav) {
                output("  catalogue: no navigation");
                return;
            }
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
    output("  usage: catalogue load HASH | show");
    return {};
}

} // namespace

void RegisterCatalogueScriptCommands() {
    ScriptDriver::RegisterExtension("catalogue", Command, ScriptDriver::SecretAfter("load"));
}

} // namespace Kestro
