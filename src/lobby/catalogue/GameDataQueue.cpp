// The queue runner, the one-game download and the time-out helper: part of the catalogue's
// interface, though the staged downloads do not use them.
#include <algorithm>

#include "analytics/BrindelAnalyticsManager.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/BundleAddresses.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/Time.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/TitleDialog.h"

using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Ostrel::Events::EventDispatcher;

// Drains bundleQueue one routine at a time, then announces the finished stage by its name. A stage
// name other than the three known ones still drains the queue but posts no event and ends no
// stage.
Platform::Routine GameDataManager::RunQueued(std::string stage, std::vector<VersionDetail> groups) {
    (void)groups;
    const double startedAt = Platform::Time::RealTimeSinceStart();
    while (!bundleQueue.empty()) {
        // Looked up again on each pass, because the title dialog may open or close while a
        // download is awaited. The count is taken before the pop, so it includes the routine about
        // to run: three queued out of a set of ten shows "3/10", then "2/10".
        auto* popups = PopupManager::Instance();
        if (auto* title = popups ? dynamic_cast<TitleDialog*>(popups->GetActiveDialog(DialogName::TITLE)) : nullptr) {
            title->SetStatusText("Loading assets " + stage + " " + std::to_string(bundleQueue.size()) + "/" +
                                 std::to_string(machineIconsToDownload.Size()));
        }
        // Moved out and popped before the wait, so the routine lives in this frame and the queue
        // may change while it runs.
        Platform::Routine next = std::move(bundleQueue.front());
        bundleQueue.pop_front();
        co_await std::move(next);
    }
    StageReport none;
    if (stage == INITIAL) {
        ++downloadTry[0];
        EventDispatcher::TriggerEvent(InitialMachineIconsLoadedEvent(true));
        EndStage(stage, 0, startedAt, none);
    } else if (stage == MAIN_LOBBY_GAMES) {
        ++downloadTry[1];
        EventDispatcher::TriggerEvent(MainLobbyMachineIconsLoaded(true));
        EndStage(stage, 1, startedAt, none);
        // Finishing the main lobby stage is what starts the remaining one, from the stored
        // versionDetails; it comes after EndStage so that the two stages do not overlap in the
        // bookkeeping.
        StartMachineIconDownloads(REMAINING, versionDetails);
    } else if (stage == REMAINING) {
        ++downloadTry[2];
        EventDispatcher::TriggerEvent(RemainingMachineIconsLoadedEvent(true));
        EndStage(stage, 2, startedAt, none);
    }
}

Platform::Routine GameDataManager::DownloadGameBundle(GameDetail game, std::string version) {
    auto request = SendBundleRequest(
        BundleAddresses::MachineIcons(BundleServer(), game.gameName.value_or(std::string{}), version, IconsAlphanumeric()));
    // The raw pointer stays valid because this coroutine's own shared pointer holds the request
    // until the routine ends.
    auto done = [request = request.get()] { return request->IsDone(); };
    co_await Platform::Wait::Until(done);
    const std::string name = game.gameName.value_or(std::string{});
    auto* analytics = BrindelAnalyticsManager::Instance();
    // Separates a bundle that arrived but could not be read from a failed download. A failed
    // download is reported at once with its own error; an unreadable one first passes the
    // duplicate check and is then reported with a fixed text.
    const bool unreadable = request->error.starts_with("unreadable bundle");
    if (!request->bundle && !unreadable) {
        if (analytics) analytics->DispatchSWWErrorEvent(request->url, request->error);
        co_return;
    }
    // Checked after the wait, since another download may have stored this game's icons in the
    // meantime.
    if (std::find(iconsAlreadyDownloaded.begin(), iconsAlreadyDownloaded.end(), name) != iconsAlreadyDownloaded.end())
        co_return;
    if (request->bundle) {
        // The icons are taken out of the bundle before it is unloaded.
        LoadFromGameBundle(*request->bundle, game);
        if (downloader_) downloader_->Unload(request->key);
    } else if (analytics) {
        analytics->DispatchSWWErrorEvent(request->url, "Unknown Error with loading Asset Bundle");
    }
}

void GameDataManager::LoadFromGameBundle(const Platform::Bundles::Bundle& bundle, const GameDetail& game) {
    // Icons are keyed by game id, so without one nothing is stored and the name is not marked as
    // downloaded either.
    if (!game.id) return;
    if (game.gameName) iconsAlreadyDownloaded.push_back(*game.gameName);
    newMachineIcons[*game.id] = IconsFrom(bundle, game);
}

Platform::Routine GameDataManager::TaskWithTimeoutAndFallback(BundleRequestPtr task, std::shared_ptr<bool> cancelled,
                                                              double timeoutSeconds, BundlePtr fallback,
                                                              std::shared_ptr<BundlePtr> result) {
    const double deadline = Platform::Time::RealTimeSinceStart() + timeoutSeconds;
    while (true) {
        // The task is tested before the deadline, so an answer seen in the same pass as the
        // time-out wins. A task that finished without a bundle yields null, not the fallback.
        if (task && task->IsDone()) {
            if (result) *result = task->bundle;
            co_return;
        }
        // A cancelled delay never ends: then only the task can finish the wait.
        if (!(cancelled && *cancelled) && Platform::Time::RealTimeSinceStart() >= deadline) {
            if (result) *result = fallback;
            co_return;
        }
        co_await Platform::Wait::NextFrame();
    }
}
