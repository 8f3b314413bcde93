/*
 * Stores the game lists and unlock records and answers lookups over them. Setting the lists also
 * rebuilds an index from game id to entry, and the unlock records have an index of positions; both
 * must change together with the data they point into. Entries leave as shared references that keep
 * their whole set of lists alive, while games, sprites, banners and unlock records leave as
 * copies. A failed lookup gives null or an empty optional, or notapplicable for a lobby type.
 */
#include "lobby/catalogue/GameDataManager.h"

#include <algorithm>

using CommonValues::LobbyType;

namespace {

// An absent text matches nothing, not even an empty value.
bool Is(const std::optional<std::string>& text, const std::string& value) { return text && *text == value; }

} // namespace

void GameDataManager::SetGameLists(std::vector<CoreGameInfo::GamesLists> lists) {
    // A fresh owner: entries handed out earlier keep the old lists alive and unchanged.
    gameLists_ = std::make_shared<std::vector<CoreGameInfo::GamesLists>>(std::move(lists));
    entryById_.clear();
    // The index holds plain pointers into these vectors, so the lists must not grow or shrink
    // afterwards; a new set replaces them whole. If an id stands in several lists, the first entry
    // wins.
    for (auto& list : *gameLists_)
        for (auto& entry : list.Machines)
            if (entry.GameId) entryById_.try_emplace(*entry.GameId, &entry);
}

void GameDataManager::SetUnlockedGames(std::vector<GameUnlockInfo> records) {
    unlockedGamesData_.clear();
    unlockedById_.clear();
    unlockedGamesData_.reserve(records.size());
    for (auto& record : records) AddUnlockedGame(std::move(record));
}

// False for an id that is already known, and the earlier record stays. A record without an id is
// stored but cannot be found by id.
bool GameDataManager::AddUnlockedGame(GameUnlockInfo record) {
    // The size is taken before the push, so it is the new record's position: with three records
    // stored, the fourth is indexed as 3.
    if (record.gameId && !unlockedById_.try_emplace(*record.gameId, unlockedGamesData_.size()).second) return false;
    unlockedGamesData_.push_back(std::move(record));
    return true;
}

const GameDataManager::CoreGameInfo::GamesLists* GameDataManager::FindList(const std::string& listId) const {
    auto it = std::find_if(gameLists_->begin(), gameLists_->end(), [&](const auto& list) { return Is(list.Id, listId); });
    return it == gameLists_->end() ? nullptr : &*it;
}

GameDataManager::CoreGameInfo::Machines* GameDataManager::FindEntry(const std::string& gameId) const {
    auto it = entryById_.find(gameId);
    return it == entryById_.end() ? nullptr : it->second;
}

// The reference points at one entry but shares ownership of all the lists, so it stays valid after
// SetGameLists installs new ones.
GameDataManager::MachineRef GameDataManager::Share(const CoreGameInfo::Machines* entry) const {
    return entry ? MachineRef(gameLists_, entry) : nullptr;
}

std::optional<GameDataManager::CoreGameInfo::Games> GameDataManager::GetGameInfoById(const std::string& gameId) const {
    auto it = std::find_if(games_.begin(), games_.end(), [&](const auto& game) { return Is(game.Id, gameId); });
    if (it == games_.end()) return std::nullopt;
    return *it;
}

std::optional<GameDataManager::CoreGameInfo::Games> GameDataManager::GetGameInfoByName(const std::string& name) const {
    auto it = std::find_if(games_.begin(), games_.end(), [&](const auto& game) { return Is(game.Name, name); });
    if (it == games_.end()) return std::nullopt;
    return *it;
}

GameDataManager::MachineRef GameDataManager::GetMachineById(const std::string& gameId) const {
    return Share(FindEntry(gameId));
}

std::optional<GameDataManager::GameUnlockInfo> GameDataManager::GetUnlockedGameInfoById(const std::string& gameId) const {
    auto it = unlockedById_.find(gameId);
    if (it == unlockedById_.end()) return std::nullopt;
    return unlockedGamesData_[it->second];
}

std::optional<GameDataManager::MachineIcons> GameDataManager::GetSpritesById(const std::string& gameId) const {
    auto it = newMachineIcons.find(gameId);
    if (it == newMachineIcons.end()) return std::nullopt;
    return it->second;
}

// Gives the icons of the first machine in the list that has a record, so machines still waiting
// for their bundle are passed over.
std::optional<GameDataManager::MachineIcons> GameDataManager::GetSpritesByGameListId(const std::string& listId) const {
    const auto* list = FindList(listId);
    if (!list) return std::nullopt;
    for (const auto& entry : list->Machines)
        if (entry.GameId)
            if (auto icons = GetSpritesById(*entry.GameId)) return icons;
    return std::nullopt;
}

GameDataManager::MachineRef GameDataManager::GetFirstMachineInList(const std::string& listId) const {
    const auto* list = FindList(listId);
    if (!list || list->Machines.empty()) return nullptr;
    return Share(&list->Machines.front());
}

// Looks at the first machine alone: if it has no id or no matching game, later machines are not
// tried.
std::optional<GameDataManager::CoreGameInfo::Games> GameDataManager::GetFirstGameInList(const std::string& listId) const {
    auto first = GetFirstMachineInList(listId);
    if (!first || !first->GameId) return std::nullopt;
    return GetGameInfoById(*first->GameId);
}

// An empty id, an unknown list and a missing or unreadable type all give notapplicable.
LobbyType GameDataManager::GetLobbyType(const std::string& listId) const {
    if (listId.empty()) return LobbyType::notapplicable;
    const auto* list = FindList(listId);
    if (!list || !list->Type) return LobbyType::notapplicable;
    return CommonValues::ParseLobbyType(*list->Type).value_or(LobbyType::notapplicable);
}

std::optional<std::string> GameDataManager::GetGameListIDByType(LobbyType type) const {
    const std::string name(CommonValues::ToString(type));
    // The first list of the type decides, even when it carries no id.
    for (const auto& list : *gameLists_)
        if (Is(list.Type, name)) return list.Id;
    return std::nullopt;
}

// Matches the exact level, not those below it, and leaves out games that stand in none of the
// current lists.
std::vector<GameDataManager::CoreGameInfo::Games> GameDataManager::GetGamesByUnlockLevel(int32_t level) const {
    std::vector<CoreGameInfo::Games> unlocked;
    for (const auto& game : games_)
        if (game.UnlockLevel == level && game.Id && FindEntry(*game.Id)) unlocked.push_back(game);
    return unlocked;
}

std::optional<GameDataManager::BannerDetails> GameDataManager::GetCustomBannerBundleNameByID(
    const std::string& bannerId) const {
    auto it = std::find_if(customBanners.begin(), customBanners.end(),
                           [&](const auto& banner) { return Is(banner._id, bannerId); });
    if (it == customBanners.end()) return std::nullopt;
    return *it;
}
