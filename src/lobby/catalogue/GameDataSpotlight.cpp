/*
 * Builds the spotlight from unlock records: duplicates are dropped, each record is matched to its
 * entry in the game lists, and entries unlocked after the player's last recorded spotlight visit
 * are labelled as new. Unlocks arriving by event are put in front of the current records and go
 * through the same rebuild. The cap is kept apart from the entries and applied only when they are
 * read through GetSpotlightMachines, so changing it needs no rebuild.
 */
#include "lobby/catalogue/GameDataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "events/lobby/SpotlightGamesUpdatedEvent.h"
#include "events/lobby/SpotlightGamesUnlockEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/catalogue/CatalogueDates.h"
#include "lobby/catalogue/SpotlightAccessed.h"
#include "platform/engine/Engine.h"

using Morrowgate::KestroCasino::CatalogueDates;
namespace SpotlightAccessed = Morrowgate::KestroCasino::SpotlightAccessed;
using Morrowgate::KestroCasino::SpotlightGamesUnlockEvent;
using Morrowgate::KestroCasino::SpotlightGamesUpdatedEvent;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

namespace {

constexpr const char* ADMIN_REASON = "admin";
constexpr const char* NEW_LABEL = "new";

// Without an engine the offset is zero, so stored and server dates are then read as UTC.
std::chrono::minutes LocalOffset() {
    auto* engine = Platform::Engine::Current();
    return std::chrono::minutes(engine ? engine->GetClock().LocalOffsetMinutes() : 0);
}

std::chrono::system_clock::time_point UtcNow() {
    auto* engine = Platform::Engine::Current();
    return engine ? engine->UtcNow() : std::chrono::system_clock::now();
}

} // namespace

std::vector<GameDataManager::MachineRef> GameDataManager::GetSpotlightMachines() const {
    // A negative cap counts as zero, and the smaller of cap and size keeps the range inside the
    // vector: a cap of 3 over five entries gives the first three, a cap of 8 gives all five.
    auto cap = static_cast<size_t>(std::max(maxSpotlightMachines_, 0));
    std::vector<MachineRef> shown(spotlightMachines_.begin(),
                                  spotlightMachines_.begin() + static_cast<std::ptrdiff_t>(std::min(cap, spotlightMachines_.size())));
    return shown;
}

// Each admin record raises the cap by one, so such games take no place from the others: a maximum
// of 5 with two admin records gives 7.
void GameDataManager::SetMaxSpotlightGames(int32_t maximum, const std::optional<std::vector<GameUnlockInfo>>& records) {
    int64_t admin = 0;
    if (records)
        admin = std::count_if(records->begin(), records->end(), [](const auto& r) { return r.reason == ADMIN_REASON; });
    // Held in 64 bits: a huge server maximum must not wrap round to a negative cap.
    maxSpotlightMachines_ = static_cast<int32_t>(
        std::clamp<int64_t>(maximum + admin, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::optional<std::chrono::system_clock::time_point> GameDataManager::SpotlightReferenceTime() const {
    const auto stored = SpotlightAccessed::Read(LocalOffset());
    // With no stored visit the reference is the present moment, so only a record dated in the
    // future would count as new. A stored text that can't be read gives no reference at all.
    if (!stored.present) return UtcNow();
    if (!stored.time)
        OstrelLogger::Warning("GameDataManager.SetSpotlightMachines() - unreadable {0} \"{1}\"; no game counts as new",
                              SPOTLIGHT_TIME_KEY, stored.text);
    return stored.time;
}

bool GameDataManager::IsNewerThan(const GameUnlockInfo& record,
                                  const std::optional<std::chrono::system_clock::time_point>& reference) const {
    // Admin records and records without a date never count as new; an unlock exactly at the
    // reference time does not either.
    if (!reference || !record.unlockDate || record.reason == ADMIN_REASON) return false;
    auto unlocked = CatalogueDates::Parse(*record.unlockDate, LocalOffset());
    return unlocked && *unlocked > *reference;
}

void GameDataManager::SetSpotlightMachines(const std::optional<std::vector<GameUnlockInfo>>& records) {
    // Each game once: the first record of a game id stands, later ones are dropped.
    spotlightData_.clear();
    std::set<std::string> seen;
    // Records without a game id can't be compared, so all of them are kept.
    if (records)
        for (const auto& record : *records)
            if (!record.gameId || seen.insert(*record.gameId).second) spotlightData_.push_back(record);
    spotlightMachines_.clear();
    // The old spotlight is already cleared here, so empty input leaves it empty and returns before
    // the event.
    if (spotlightData_.empty()) return;

    const auto reference = SpotlightReferenceTime();
    bool hasNewGame = false;
    for (const auto& record : spotlightData_) {
        auto* entry = record.gameId ? FindEntry(*record.gameId) : nullptr;
        // A record whose game stands in no list stays in spotlightData_ but adds no machine. It
        // can still set hasNewGame below.
        if (entry) spotlightMachines_.push_back(Share(entry));
        if (!IsNewerThan(record, reference)) continue;
        hasNewGame = true;
        if (entry) entry->Label = NEW_LABEL;
    }
    EventDispatcher::TriggerEvent(SpotlightGamesUpdatedEvent(hasNewGame));
}

void GameDataManager::UpdateUnlockedSpotlightGames(const Ostrel::Events::IEvent& event) {
    const auto* unlock = dynamic_cast<const SpotlightGamesUnlockEvent*>(&event);
    if (!unlock) return;
    std::vector<GameUnlockInfo> fresh;
    for (const auto& gameId : unlock->spotlightUnlocks) {
        GameUnlockInfo record;
        record.gameId = gameId;
        AddUnlockedGame(record);
        fresh.push_back(std::move(record));
    }
    // New unlocks go first because the rebuild keeps the first record of an id: unlocking 7 with 5
    // and 7 present gives 7, 5.
    fresh.insert(fresh.end(), spotlightData_.begin(), spotlightData_.end());
    SetSpotlightMachines(fresh);
}
