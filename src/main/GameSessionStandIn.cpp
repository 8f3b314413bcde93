/*
 * Records the launched machine and the page's batches, then passes each on to the machine session
 * if there is one. Setting a new machine clears the ready flag, and the first ready message in a
 * later batch sets it again.
 */
#include "main/GameSessionStandIn.h"

#include "events/games/GameLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "games/session/MachineManager.h"
#include "platform/json/OutsideJson.h"

namespace Kestro {

GameSessionStandIn& GameSessionStandIn::Shared() {
    static GameSessionStandIn session;
    return session;
}

void GameSessionStandIn::SetActiveMachineData(const Ostrel::GameHub::CoreGameInfo::Games& gameInfo) {
    machine_ = gameInfo.Name.value_or("");
    provider_ = gameInfo.Provider.value_or("");
    ready_ = false;
    if (auto* session = MachineManager::Instance()) session->SetActiveMachineData(gameInfo);
}

void GameSessionStandIn::ProcessWebviewEvent(const std::map<std::string, std::string>& args) {
    auto data = args.find("data");
    // A call without "data" is neither recorded nor passed on.
    if (data == args.end()) return;
    batches_.push_back(data->second);
    // Counts on when TakeBatches empties the list, so the total never drops.
    ++received_;
    if (auto* session = MachineManager::Instance()) session->ProcessWebviewEvent(args);
    auto doc = Platform::Json::TryParse(data->second);
    if (!doc || !doc->is_object() || !doc->contains("eventJson") || !(*doc)["eventJson"].is_array()) return;
    for (const auto& entry : (*doc)["eventJson"]) {
        // Once ready, the remaining entries are skipped.
        if (!entry.is_object() || ready_) continue;
        auto word = [&](const char* key) {
            auto it = entry.find(key);
            return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // Any one spelling is enough. A missing or non-text member reads as an empty string and
        // matches none.
        if (word("name") == "gameReady" || word("Name") == "gameReady" || word("Event") == "loaded" ||
            word("id") == "GAME_LOADED" || word("type") == "gameReady") {
            ready_ = true;
        }
    }
}

std::vector<std::string> GameSessionStandIn::TakeBatches() {
    // The swap hands over the texts and leaves the list empty for the next call.
    std::vector<std::string> taken;
    taken.swap(batches_);
    return taken;
}

} // namespace Kestro
