/*
 * Test cases derive from CatalogueFixture, whose SetUp swaps the current settings for an in-memory
 * store, subscribes the event log and only then creates the catalogue component. Tests feed it
 * through the free builders, read it back through its getters and compare events.seen, a list of
 * plain strings, with the sequence they expect. TearDown hands the earlier settings back.
 */
#pragma once
// A catalogue on a manual-clock engine with in-memory stored settings, the events it posts
// written down in order, and small builders for game lists, descriptors and unlock records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/lobby/SpotlightGamesUpdatedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "support/EngineFixture.h"

namespace CatalogueTests {

using Games = Ostrel::GameHub::CoreGameInfo::Games;
using GamesLists = Ostrel::GameHub::CoreGameInfo::GamesLists;
using Machines = Ostrel::GameHub::CoreGameInfo::Machines;
using GameUnlockInfo = GameDataManager::GameUnlockInfo;
using Favorite = GameDataManager::Favorite;

// "GDM_GAMES_SET", "FAVORITE_GAME_TOGGLED", "SPOTLIGHT_GAMES_UPDATED true", ...
class EventLog {
public:
    void Listen(std::string_view key) {
        keys_.emplace_back(key);
        // The callback names this log by address, so a log must stay where it is while it listens.
        // The destructor builds the same pair of object and method to take the listener off again.
        Ostrel::Events::EventDispatcher::AddListener(key, Ostrel::Events::Callback(this, &EventLog::On));
    }
    ~EventLog() {
        for (const auto& key : keys_)
            Ostrel::Events::EventDispatcher::RemoveListener(key, Ostrel::Events::Callback(this, &EventLog::On));
    }
    void On(const Ostrel::Events::IEvent& event) {
        std::string line = event.GetEventType();
        // The flag is appended for this one event type; other events are logged by their type
        // alone.
        if (const auto* spotlight = dynamic_cast<const Morrowgate::KestroCasino::SpotlightGamesUpdatedEvent*>(&event))
            line += spotlight->hasNewGame ? " true" : " false";
        seen.push_back(line);
    }

    std::vector<std::string> seen;

private:
    std::vector<std::string> keys_;
};

// Label is left alone, so a "new" found on an entry later was put there by the catalogue.
inline Machines Entry(const std::string& gameId) {
    Machines entry;
    entry.GameId = gameId;
    entry.Descriptor = gameId;
    return entry;
}

inline GamesLists List(const std::string& id, const std::string& type, const std::vector<std::string>& gameIds) {
    GamesLists list;
    list.Id = id;
    list.Type = type;
    for (const auto& gameId : gameIds) list.Machines.push_back(Entry(gameId));
    return list;
}

inline Games Game(const std::string& id, int32_t unlockLevel = 0) {
    Games game;
    game.Id = id;
    game.Name = "name-" + id;
    game.Title = "Title " + id;
    game.UnlockLevel = unlockLevel;
    return game;
}

inline GameUnlockInfo Unlock(const std::string& gameId, std::optional<std::string> date = std::nullopt,
                             std::optional<std::string> reason = std::nullopt) {
    GameUnlockInfo record;
    record.gameId = gameId;
    record.unlockDate = std::move(date);
    record.reason = std::move(reason);
    return record;
}

inline std::vector<std::string> Ids(const std::vector<GameDataManager::MachineRef>& entries) {
    std::vector<std::string> ids;
    // Placeholders keep a missing id or a null reference visible in a failed comparison instead of
    // crashing the test.
    for (const auto& entry : entries) ids.push_back(entry ? entry->GameId.value_or("?") : "null");
    return ids;
}

class CatalogueFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        for (auto key : {"GDM_GAMES_SET", "GAME_LIST_UPDATED", "FAVORITE_GAME_TOGGLED", "SPOTLIGHT_GAMES_UPDATED"})
            events.Listen(key);
        // The game object owns the component, so a test that destroys the object must not use this
        // pointer afterwards.
        catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    }

    void TearDown() override { Platform::LocalSettings::SetCurrent(std::move(previousSettings_)); }

    Platform::LocalSettings& Settings() { return *Platform::LocalSettings::Current(); }

    // Three lists: slots [a, b, c], table [d, b], new [] (b stands twice).
    void StandardLists() {
        catalogue->SetGameLists({List("L-slots", "slots", {"a", "b", "c"}), List("L-table", "table", {"d", "b"}),
                                 List("L-new", "new", {})});
        // A query for level 3 has to drop two games for different reasons: b has level 5, and x
        // stands in no list.
        catalogue->SetGames({Game("a", 3), Game("b", 5), Game("c", 3), Game("d", 3), Game("x", 3)});
        // SetGames has just posted GDM_GAMES_SET; clearing leaves the log to what the test itself
        // causes.
        events.seen.clear();
    }

    // Members go before the EngineFixture base does, so the listeners are removed while the base
    // still stands.
    EventLog events;
    GameDataManager* catalogue = nullptr;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

} // namespace CatalogueTests
