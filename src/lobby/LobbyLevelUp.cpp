// The hand-off from a level rise to the level-up moment: the level's information is asked for,
// the moment is queued with the level's chips and the unlocked games whose icons are in, and its
// closing releases the force-reload block. A rise while a moment is open or queued waits behind
// it, so no level's chips are lost.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "events/app/ToggleForceReloadDialogBlock.h"
#include "events/rewards/LevelUpEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantParse.h"
#include "lobby/LobbyManager.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/GameObject.h"
#include "rewards/xp/LevelUpMomentData.h"
#include "server/api/LevelInfoAPI.h"
#include "ui/dialogs/PopupManager.h"

using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Ostrel::Logging::OstrelLogger;
using Ostrel::Text::InvariantParse;

namespace {

// Every path that ends with no moment open or waiting must come through here, or the force-reload
// block would stay on. It is a free function so that a callback can release the block even after
// the controller is destroyed.
void ReleaseForceReloadBlock() {
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ToggleForceReloadDialogBlock(false));
}

} // namespace

void LobbyManager::OnLevelUpEvent(const Ostrel::Events::IEvent& event) {
    const auto* levelUp = dynamic_cast<const Morrowgate::KestroCasino::LevelUpEvent*>(&event);
    auto* service = app ? app->GameService() : nullptr;
    // An event of the wrong type and a missing service end alike: nothing can be requested, so no
    // reply will come to release the block later.
    if (!levelUp || !service || !service->LevelInfo) {
        OstrelLogger::Warning("LobbyManager - a level rise without a game service; no level-up moment");
        ReleaseForceReloadBlock();
        return;
    }
    // The rank is copied out because the event is only a reference, which need not outlive this
    // call, while the reply comes later.
    const int32_t rank = levelUp->newRank;
    Platform::Weak<LobbyManager> self(this);
    service->LevelInfo->GetLevelInfo(
        rank,
        [self, rank](const auto&, const std::optional<LevelInfoResponse>& reply) {
            // If the controller is gone when the reply arrives, nobody is left to show a moment,
            // so the callback releases the block itself.
            if (auto* lobby = self.Get()) lobby->OnGetLevelInfoSuccess(rank, reply);
            else ReleaseForceReloadBlock();
        },
        [self](const auto&, const std::string& message) {
            if (auto* lobby = self.Get()) lobby->OnGetLevelInfoFail(message);
            else ReleaseForceReloadBlock();
        });
}

std::vector<LobbyManager::Games> LobbyManager::RemoveGamesWithNoIconsDownloaded(const std::vector<Games>& games) {
    std::vector<Games> kept;
    auto* catalogue = GameDataManager::Instance();
    // Without a catalogue no icon can be confirmed, so the list comes back empty. The moment is
    // still shown, just without games.
    if (!catalogue) return kept;
    // A game without an Id is dropped before the sprite lookup, which needs one. The games that
    // remain keep their order.
    for (const auto& game : games)
        if (game.Id && catalogue->GetSpritesById(*game.Id)) kept.push_back(game);
    return kept;
}

void LobbyManager::OnGetLevelInfoSuccess(int32_t requestedRank, const std::optional<LevelInfoResponse>& reply) {
    // The level is the answer's; the stored profile may lag behind it or be gone.
    if (!app || !app->UserInfo()) {
        OstrelLogger::Warning("LobbyManager - a level-up answer without a player profile; no level-up moment");
        ReleaseForceReloadBlock();
        return;
    }
    // A missing or empty amount counts as 0 and the moment still appears. Text that is present but
    // does not parse stops the moment, so a wrong amount is never displayed.
    int32_t coins = 0;
    if (reply && reply->LevelUpCoins && !reply->LevelUpCoins->empty()) {
        auto parsed = InvariantParse::Integer<int32_t>(*reply->LevelUpCoins);
        if (!parsed) {
            OstrelLogger::Error("LobbyManager - the level's chips are no whole number; no level-up moment");
            ReleaseForceReloadBlock();
            return;
        }
        coins = *parsed;
    }
    // The requested rank is the fallback. If 12 was requested and the answer says "13", the games
    // for level 13 are looked up; with no rank in the answer, or one that does not parse, it stays
    // 12.
    int32_t level = requestedRank;
    if (reply && reply->Rank)
        if (auto rank = InvariantParse::Integer<int32_t>(*reply->Rank)) level = *rank;

    auto* catalogue = GameDataManager::Instance();
    const auto unlocked = catalogue ? catalogue->GetGamesByUnlockLevel(level) : std::vector<Games>{};
    // The amount is reported as the text received, not as the parsed number. This comes before the
    // queueing below, so a moment that has to wait is reported now and not again when it opens.
    if (auto* analytics = Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchCurrencyAddEvent("level_up", "coins", reply && reply->LevelUpCoins ? *reply->LevelUpCoins : "",
                                            "-", "-", "-", "-");

    auto data = std::make_shared<LevelUpMomentData>();
    data->CoinReward = coins;
    data->Games = RemoveGamesWithNoIconsDownloaded(unlocked);
    // Without this configuration the dismiss times keep whatever values LevelUpMomentData starts
    // with.
    if (const auto* config = app->CasinoConfig(); config && config->levelUpConfig) {
        data->RewardAutoDismissMS = static_cast<float>(config->levelUpConfig->ChipDialogDismissTimerMS);
        data->GameAutoDismissMS = static_cast<float>(config->levelUpConfig->GameDialogDismissTimerMS);
    }
    // While our moment is alive the new one waits and the block stays on. If levels 5, 6 and 7
    // arrive together, 5 is queued as a popup, closing it opens 6, closing 6 opens 7, and closing
    // 7 releases the block.
    if (levelUpMoment_.Get()) {
        pendingLevelUpMoments_.push_back(std::move(data));
        return;
    }
    auto* popups = PopupManager::Instance();
    // The data is passed without a move because it is still needed below if no popup object comes
    // back.
    auto* object = popups ? popups->CreateQueuedPopup(DialogName::LEVEL_UP_MOMENT, data, [self = Platform::Weak<LobbyManager>(this)] {
        if (auto* lobby = self.Get()) lobby->OnLevelUpMomentClosed();
        else ReleaseForceReloadBlock();
    })
                          : nullptr;
    if (!object) {
        OstrelLogger::Warning("LobbyManager - the level-up moment could not be queued");
        // With no popup manager, or no dialog of this name active, there is no open moment to wait
        // behind, so the block is released at once.
        if (!popups || !popups->GetActiveDialog(DialogName::LEVEL_UP_MOMENT)) {
            ReleaseForceReloadBlock();
            return;
        }
        // One is open that this controller did not queue: wait for the next closing of ours.
        pendingLevelUpMoments_.push_back(std::move(data));
        return;
    }
    // Remembering the object is what makes the next level rise wait behind it.
    levelUpMoment_ = object;
}

void LobbyManager::OnGetLevelInfoFail(const std::string& message) {
    OstrelLogger::Warning("LobbyManager - the level's information did not load: " + message);
    ReleaseForceReloadBlock();
}

void LobbyManager::OnLevelUpMomentClosed() {
    // The closed moment is forgotten first, so the early exits below leave nothing behind that
    // would make a later rise wait.
    levelUpMoment_.Reset();
    if (pendingLevelUpMoments_.empty()) {
        ReleaseForceReloadBlock();
        return;
    }
    // The entry is copied before the erase, which would invalidate a reference to it. Taking from
    // the front while new ones are added at the back keeps the levels in order of arrival.
    auto next = pendingLevelUpMoments_.front();
    pendingLevelUpMoments_.erase(pendingLevelUpMoments_.begin());
    auto* popups = PopupManager::Instance();
    // The popup's closing calls this method again, so each closing takes one waiting moment until
    // none is left and the block is released.
    auto* object = popups ? popups->CreatePopup(DialogName::LEVEL_UP_MOMENT,
                                                {.data = next, .onClose = [self = Platform::Weak<LobbyManager>(this)] {
                                                     if (auto* lobby = self.Get()) lobby->OnLevelUpMomentClosed();
                                                     else ReleaseForceReloadBlock();
                                                 }})
                          : nullptr;
    if (!object) {
        OstrelLogger::Warning("LobbyManager - the next level-up moment could not be opened");
        // No moment opened, so no closing will follow to take the remaining entries. They are
        // cleared together with the release, or they would stay behind with nothing to start them.
        pendingLevelUpMoments_.clear();
        ReleaseForceReloadBlock();
        return;
    }
    levelUpMoment_ = object;
}
