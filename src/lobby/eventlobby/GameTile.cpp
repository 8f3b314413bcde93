/*
 * Picks the machine an event tile shows from the dates of its column, and asks for the player's
 * ranking when the view button is tapped. SetGameInfo works out the event status and the current
 * machine, so it has to run before Init, which sets the view button from that status and starts
 * the sheen. A tap blocks input and sends the request with the current machine's board; both
 * answers go through UnblockInput, which clears the waiting flag, the spinner and the block
 * together. Callbacks hold the tile weakly, and OnDestroyed releases a block that is still held.
 */
#include "lobby/eventlobby/GameTile.h"

#include <vector>

#include "app/App.h"
#include "framework/logging/OstrelLogger.h"
#include "games/bundles/AssetBundleManager.h"
#include "lobby/eventlobby/EventCountdown.h"
#include "lobby/eventlobby/EventLobbyButtons.h"
#include "lobby/eventlobby/EventLobbyLink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Tweens.h"
#include "server/api/LeaderboardAPI.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Logging::OstrelLogger;

namespace {

// The pointer refers into the column passed to SetGameInfo, so an entry is valid only during that
// call; what outlives it is copied into currentMachine and altMachine.
struct DatedMachine {
    const GameTile::Machines* machine;
    EventCountdown::TimePoint start;
    EventCountdown::TimePoint expiry;
};

// Missing text and text that cannot be converted both give nothing, so the caller needs a single
// test for each date.
std::optional<EventCountdown::TimePoint> Read(const std::optional<std::string>& text) {
    return text ? EventCountdown::ServerTimeToLocal(*text) : std::nullopt;
}

} // namespace

void GameTile::OnCreated() { HookViewButton(); }

// Runs at creation and again from Init, which covers a view button assigned in between. A non-zero
// viewListener_ means the tap is already hooked, so repeated calls do not add a second listener.
void GameTile::HookViewButton() {
    if (!viewButton || viewListener_) return;
    Platform::Weak<GameTile> self(this);
    viewListener_ = viewButton->AddListener([self] {
        if (auto* gameTile = self.Get()) gameTile->OpenLeaderboardView();
    });
}

void GameTile::OnDestroyed() {
    if (viewButton && viewListener_) viewButton->RemoveListener(viewListener_);
    spin_.Kill();
    // An answer that comes after the tile has gone is dropped; the block it held goes with it.
    if (awaitingRanking_) {
        // Goes straight to the app instead of through UnblockInput, which would also touch the
        // spinner object during teardown.
        awaitingRanking_ = false;
        if (auto* app = App::Instance()) app->UnblockInput();
    }
}

// The status is computed from the machines' dates and the device's present time, not taken from
// the caller. With no readable machine it becomes expired, the result is empty, and the icon, name
// and event banner keep their previous look.
std::string GameTile::SetGameInfo(const Columns& column, ColumnStatus) {
    columnData = column;
    currentMachine.reset();
    altMachine.reset();
    altGameName.clear();
    std::vector<DatedMachine> dated;
    if (column.Machines) {
        for (const auto& machine : *column.Machines) {
            auto start = Read(machine.LimitedTimeGameStart);
            auto expiry = Read(machine.LimitedTimeGameExpiration);
            if (!start || !expiry) {
                OstrelLogger::Warning("GameTile - machine \"{0}\" has unreadable event dates; left out",
                                      machine.GameId.value_or(""));
                continue;
            }
            dated.push_back({&machine, *start, *expiry});
        }
    }
    const auto now = EventCountdown::Now();
    const DatedMachine* latestStart = nullptr;
    const DatedMachine* earliestLive = nullptr;
    const DatedMachine* latestExpired = nullptr;
    bool anyLive = false, anyStarted = false;
    for (const auto& entry : dated) {
        // The expiry instant itself already counts as expired, while a start equal to now counts
        // as started.
        const bool expired = entry.expiry <= now;
        anyLive |= !expired;
        anyStarted |= !expired && entry.start <= now;
        // The comparisons are strict, so of machines with equal starts the one listed first is
        // kept.
        if (!latestStart || entry.start > latestStart->start) latestStart = &entry;
        if (!expired && (!earliestLive || entry.start < earliestLive->start)) earliestLive = &entry;
        if (expired && (!latestExpired || entry.start > latestExpired->start)) latestExpired = &entry;
    }
    eventStatus = !anyLive ? ColumnStatus::expired : !anyStarted ? ColumnStatus::upcoming : ColumnStatus::active;
    // At 10:00, with A running 8 to 9, B 9 to 11 and C 11 to 12, the status is active, B is
    // current as the live machine with the earliest start, and A is the latest expired. Once all
    // three are over, C is current for having the latest start.
    const DatedMachine* current = eventStatus == ColumnStatus::expired ? latestStart : earliestLive;
    if (!current) return {};
    currentMachine = *current->machine;
    // When the whole column has expired, both pointers name the same machine, so no alternative is
    // set.
    if (latestExpired && latestExpired->machine->LeaderboardId != currentMachine->LeaderboardId) {
        altMachine = *latestExpired->machine;
        altGameName = altMachine->GameId.value_or("");
    }
    SetIcon();
    SetGameName();
    if (eventBanner) eventBanner->SetActive(currentMachine->Label.value_or("") == "BOTS");
    return currentMachine->GameId.value_or("");
}

void GameTile::SetIcon() {
    if (!currentMachine || !icon) return;
    // When the lookup finds no picture, the sprite already on the image stays.
    if (auto picture = EventLobbyLink::Current().LookupMachineSquareIcon(currentMachine->GameId.value_or("")))
        icon->SetSprite(picture);
}

void GameTile::SetGameName() {
    if (!currentMachine || !gameName) return;
    if (auto picture = EventLobbyLink::Current().LookupMachineSquareName(currentMachine->GameId.value_or("")))
        gameName->SetSprite(picture);
}

// Can be called again for a reused tile: the tile sprite is fetched only while there is none, and
// a running sheen is stopped before the next one starts.
GameTile* GameTile::Init(int) {
    auto* manager = AssetBundleManager::Instance();
    if (!tileSprite && manager) tileSprite = manager->GetNextEventTile();
    if (tile && tileSprite) tile->SetSprite(tileSprite);
    if (manager) {
        for (auto* sheen : {tileSheen, buttonSheen}) {
            if (!sheen || !manager->sheenData) continue;
            sheen->skeletonData = manager->sheenData;
            sheen->material = manager->sheenMat;
        }
    }
    HookViewButton();
    SetViewButtonState(eventStatus != ColumnStatus::upcoming);
    StopRoutine(sheenRoutine_);
    // The routine is started only on an active tile; otherwise the flag leaves the start to
    // OnEnabled.
    restartSheen_ = !IsActiveAndEnabled();
    if (!restartSheen_) sheenRoutine_ = StartRoutine(Sheen());
    return this;
}

void GameTile::OnEnabled() {
    if (!restartSheen_) return;
    restartSheen_ = false;
    sheenRoutine_ = StartRoutine(Sheen());
}

// The tile's sheen begins after the configured delay and the button's one second later, so with a
// delay of 0.5 they start at 0.5 and 1.5 seconds.
Platform::Routine GameTile::Sheen() {
    co_await Platform::Wait::Seconds(delay);
    EventLobbyButtons::Play(tileSheen, "TileSheen", true);
    co_await Platform::Wait::Seconds(1);
    EventLobbyButtons::Play(buttonSheen, "Idle", true);
}

void GameTile::SetViewButtonState(bool enabled) {
    if (viewButton) viewButton->interactable = enabled;
}

void GameTile::OpenLeaderboardView() {
    auto* app = App::Instance();
    if (!app || awaitingRanking_) return;
    app->BlockInput(false);
    // Makes the blocker's scrim transparent while input stays blocked. If any link of this chain
    // is absent, the blocker keeps its look.
    if (auto* popups = PopupManager::Instance())
        if (auto* blocker = popups->GetActiveDialog(DialogName::INPUT_BLOCKER))
            if (auto* scrim = blocker->GetScrim())
                if (auto* picture = scrim->GetComponent<Platform::UI::Graphic>()) picture->SetAlpha(0);
    auto* service = app->GameService();
    const auto& user = app->UserInfo();
    if (!currentMachine || !service || !service->Leaderboard || !user || !user->ID) {
        // Nothing to ask for: the block must not outlive the tap.
        UnblockInput();
        return;
    }
    StartSpinner();
    // Set before the request goes out, so an answer delivered during the call itself would still
    // clear it. Until then further taps return at the top.
    awaitingRanking_ = true;
    Platform::Weak<GameTile> self(this);
    service->Leaderboard->UserLeaderboardResults(
        [self](const auto&, const auto&) {
            // The view shows nothing yet; the player gets the lobby back.
            if (auto* gameTile = self.Get()) gameTile->UnblockInput();
        },
        [self](const auto&, const std::string& message) {
            auto* gameTile = self.Get();
            if (!gameTile) return;
            OstrelLogger::Warning("GameTile - no leaderboard data: {0}", message);
            gameTile->UnblockInput();
            ErrorGenericDialogData data(NO_DATA_BODY);
            data.Title = NO_DATA_TITLE;
            if (auto* popups = PopupManager::Instance())
                popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>(data)});
        },
        *user->ID, currentMachine->LeaderboardId.value_or(""), 6, 2, 2);
}

void GameTile::UnblockInput() {
    awaitingRanking_ = false;
    KillSpinner();
    if (auto* app = App::Instance()) app->UnblockInput();
}

void GameTile::StartSpinner() {
    if (!loadingSpinner) return;
    loadingSpinner->SetActive(true);
    loadingSpinner->Transform().rotation = 0;
    // A spin left from an earlier request is ended first, so its completion cannot hide the
    // spinner of this one.
    spin_.Kill();
    Platform::Weak<Platform::GameObject> spinner(loadingSpinner);
    spin_ = Platform::UI::Tweens::Rotate(*loadingSpinner, 720, 1);
    // The spinner hides itself when the rotation completes, even if the answer is still
    // outstanding; the input block stays until the answer comes.
    spin_.OnComplete([spinner] {
        if (auto* object = spinner.Get()) object->SetActive(false);
    });
}

void GameTile::KillSpinner() {
    spin_.Kill();
    if (loadingSpinner) loadingSpinner->SetActive(false);
}

} // namespace Morrowgate::KestroCasino
