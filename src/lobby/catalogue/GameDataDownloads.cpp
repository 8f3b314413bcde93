/*
 * Carries icon art from the manifest to sprites in stages. A manifest answer stores the version
 * groups and starts the initial stage; a call naming games starts the lobby stage, whose end
 * starts the remaining one. Each stage fills a download set, waits for its bundles as a routine
 * and closes with analytics and an event, even with nothing to fetch. Finished bundles become
 * sprite records in newMachineIcons, which later requests consult to pass over games already
 * served. Banner downloads start from the same manifest answer and use the same downloader.
 */
#include <algorithm>
#include <set>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/core/OptionalList.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantParse.h"
#include "lobby/catalogue/BundleAddresses.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/net/NetServices.h"
#include "platform/storage/LocalSettings.h"
#include "server/core/GameService.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/TitleDialog.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Ostrel::Core::ListOrEmpty;
using Ostrel::Events::EventDispatcher;
using Ostrel::GameHub::WebRequestResultPtr;
using Ostrel::Logging::OstrelLogger;

namespace {

constexpr std::size_t kRemainingBatchSize = 10;
// What the status line shows for the stored stage word of the first stage.
constexpr const char* kInitialStageWord = "inital";

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

void GameDataManager::OnServerConfigLoaded(const Ostrel::Events::IEvent&) { RetryAssetBundleDownload(); }

// Asks for the icon manifest. While the catalogue lives, each outcome leads to a stage being
// started; with no game service the failure path runs at once, so the lobby is not left waiting.
void GameDataManager::RetryAssetBundleDownload() {
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (!service) {
        OnIconDataFailure("no game service");
        return;
    }
    Platform::Weak<GameDataManager> self(this);
    // The answer may come after this object is destroyed, so the callbacks hold a weak reference
    // and do nothing once it is gone.
    service->IconData->GetIconData(
        [self](const WebRequestResultPtr&, const std::optional<IconDataAPI::IconDataResponse>& response) {
            auto* catalogue = self.Get();
            if (!catalogue) return;
            if (response) catalogue->OnIconDataSuccess(*response);
            else catalogue->OnIconDataFailure("the icon manifest was empty");
        },
        [self](const WebRequestResultPtr&, const std::string& message) {
            if (auto* catalogue = self.Get()) catalogue->OnIconDataFailure(message);
        });
}

void GameDataManager::OnIconDataFailure(const std::string& message) {
    // The lobby waits for the stages: without a manifest they end at once and the lobby opens
    // without icon art; the next configuration load or reload asks for the manifest again.
    OstrelLogger::Warning("GameDataManager - icon manifest not loaded ({0}); the lobby opens without icons until the next manifest",
                          message);
    StartMachineIconDownloads(INITIAL, {});
}

// Takes over a new manifest. The list of downloaded names is emptied but newMachineIcons is kept,
// so games with a record there are not fetched again.
void GameDataManager::OnIconDataSuccess(const IconDataAPI::IconDataResponse& response) {
    iconsAlreadyDownloaded.clear();
    std::string bannerVersion;
    if (auto* app = App::Instance(); app && app->CasinoConfig() && app->CasinoConfig()->cache)
        bannerVersion = app->CasinoConfig()->cache->AssetBundleVersion;
    versionDetails = response.iconVersionDetails.value_or(std::vector<VersionDetail>{});
    downloadVersion = response.downloadVersion.value_or(std::string{});
    // versionDetails and downloadVersion must be set by now: the initial stage reads its version
    // from downloadVersion, and later stages read the stored groups.
    StartMachineIconDownloads(INITIAL, versionDetails);
    if (bannerVersion.empty()) {
        OstrelLogger::Warning("GameDataManager - no banner bundle version configured; banners are not downloaded");
        return;
    }
    // Looping over a copy keeps the iteration valid if customBanners is replaced while routines
    // are being started.
    const std::vector<BannerDetails> banners = customBanners;
    for (const auto& banner : banners)
        if (banner.bundleName && !banner.bundleName->empty()) StartRoutine(DownloadCustomBanners(*banner.bundleName, bannerVersion));
    StartRoutine(DownloadMachineBanners(bannerVersion));
}

// Fills the set for the given stage and starts the stage even when the set is empty, because the
// routine also raises the stage's closing event.
void GameDataManager::StartMachineIconDownloads(const std::string& stage, const std::vector<VersionDetail>& groups) {
    machineIconsToDownload.Clear();
    auto enter = [this](const VersionDetail& group, const std::string& version) {
        for (const auto& game : ListOrEmpty(group.game))
            if (game.id) machineIconsToDownload.Add(*game.id, {version, game});
    };
    if (stage == INITIAL) {
        auto* settings = Platform::LocalSettings::Current();
        const int stored = settings ? settings->GetInt(ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, 0) : 0;
        const int wanted = GetVersion(downloadVersion);
        bool taken = false;
        for (const auto& group : groups) {
            // Just the first group of the initial version is taken, and just when the manifest's
            // number is above the stored one: with 26 stored, "1.4.27" is fetched and "1.4.26" is
            // not. Its entries carry downloadVersion, not the group's own version.
            if (taken || group.version != INITIAL_ICON_VERSION || stored >= wanted) continue;
            taken = true;
            enter(group, downloadVersion);
        }
    } else if (stage == REMAINING) {
        for (const auto& group : groups) {
            const std::string version = group.version.value_or(std::string{});
            if (version == INITIAL_ICON_VERSION) continue;
            // Games of version "0" get the test sprites directly and do not enter the set.
            if (version == "0") SetTestMachineIcons(group);
            else enter(group, version);
        }
    }
    // The routine takes the set by value, so clearing machineIconsToDownload for a later stage
    // does not disturb a running one.
    StartRoutine(QueueAsyncDownloads(stage, groups, machineIconsToDownload));
}

// Starts the lobby stage for the named games. With no names the stage is skipped: its event is
// raised at once and the remaining stage follows, as after a normal lobby stage.
void GameDataManager::DownloadGameBundlesByName(const std::vector<std::string>& names) {
    if (names.empty()) {
        EventDispatcher::TriggerEvent(MainLobbyMachineIconsLoaded(true));
        StartMachineIconDownloads(REMAINING, versionDetails);
        return;
    }
    iconsToDownloadByName.Clear();
    for (const auto& group : versionDetails) {
        for (const auto& game : ListOrEmpty(group.game)) {
            if (!game.id || !game.gameName || !Contains(names, *game.gameName) || Contains(iconsAlreadyDownloaded, *game.gameName))
                continue;
            iconsToDownloadByName.Add(*game.id, {group.version.value_or(std::string{}), game});
        }
    }
    StartRoutine(QueueAsyncDownloads(MAIN_LOBBY_GAMES, versionDetails, iconsToDownloadByName));
}

// Runs one stage to its end: resets the progress, waits for the requests, then reports and raises
// the stage's event. An empty set skips the wait but not the event. Failed bundles do not hold the
// event back either.
Platform::Routine GameDataManager::QueueAsyncDownloads(std::string stage, const std::vector<VersionDetail>& groups,
                                                       IconDownloadSet set) {
    (void)groups;
    const double startedAt = Platform::Time::RealTimeSinceStart();
    // With an empty set the previous total stands while the counter restarts.
    if (!set.Empty()) currentBundleMax = static_cast<int32_t>(set.Size());
    currentBundleCounter = 0;
    auto report = std::make_shared<StageReport>();
    if (stage == INITIAL) {
        ++downloadTry[0];
        currentBundle = kInitialStageWord;
        // Read before the wait, since a new manifest may replace downloadVersion while the bundles
        // load.
        const int version = GetVersion(downloadVersion);
        if (!set.Empty()) co_await RequestIconsAsync(set, false, report);
        // Kept only once the whole first set is in, so a failed one is fetched again next time.
        if (!set.Empty() && report->failed.empty())
            if (auto* settings = Platform::LocalSettings::Current()) settings->SetInt(ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, version);
        EndStage(stage, 0, startedAt, *report);
        EventDispatcher::TriggerEvent(InitialMachineIconsLoadedEvent(true));
    } else if (stage == MAIN_LOBBY_GAMES) {
        currentBundle = "lobby";
        if (!set.Empty()) co_await RequestIconsAsync(set, false, report);
        ++downloadTry[1];
        EndStage(stage, 1, startedAt, *report);
        EventDispatcher::TriggerEvent(MainLobbyMachineIconsLoaded(true));
        // Started after the lobby's games were tried, so those that succeeded have a record by now
        // and are passed over there.
        StartMachineIconDownloads(REMAINING, versionDetails);
    } else if (stage == REMAINING) {
        currentBundle = "game";
        ++downloadTry[2];
        std::vector<IconDownloadSet> batches;
        std::size_t index = 0;
        for (const auto& [id, entry] : set) {
            // A new batch opens at index 0, 10, 20 and so on: 23 entries give batches of 10, 10
            // and 3.
            if (index++ % kRemainingBatchSize == 0) batches.emplace_back();
            batches.back().Add(id, entry);
        }
        if (!batches.empty()) co_await RequestIconBatchesAsync(std::move(batches), false, report);
        EndStage(stage, 2, startedAt, *report);
        EventDispatcher::TriggerEvent(RemainingMachineIconsLoadedEvent(true));
    }
}

// tryIndex must be the slot of downloadTry that the stage itself counted up: 0 initial, 1 lobby, 2
// remaining. The reported time runs from the start of QueueAsyncDownloads, waiting included.
void GameDataManager::EndStage(const std::string& stage, int tryIndex, double startedAt, const StageReport& report) {
    if (!report.failed.empty())
        OstrelLogger::Warning("GameDataManager - stage {0}: {1} icon bundles failed and are tried again later: {2}", stage,
                              std::to_string(report.failed.size()), Joined(report.failed));
    const auto seconds = static_cast<float>(Platform::Time::RealTimeSinceStart() - startedAt);
    if (auto* analytics = BrindelAnalyticsManager::Instance())
        analytics->DispatchAssetBundleLoadedEvent(stage, downloadTry[static_cast<std::size_t>(tryIndex)], seconds);
}

Platform::Routine GameDataManager::RequestIconsAsync(IconDownloadSet set, bool lobbyLoaded, std::shared_ptr<StageReport> report) {
    std::vector<IconDownloadSet> batches;
    batches.push_back(std::move(set));
    co_await RequestIconBatchesAsync(std::move(batches), lobbyLoaded, std::move(report));
}

// Hands the batches to the downloader in one call, then processes bundles as they complete, in
// whatever order that is. A game without a name or with an existing record is passed over and
// counts as neither loaded nor failed. With lobbyLoaded true no status line is written; a null
// report drops the failed names.
Platform::Routine GameDataManager::RequestIconBatchesAsync(std::vector<IconDownloadSet> batches, bool lobbyLoaded,
                                                           std::shared_ptr<StageReport> report) {
    struct Pending {
        BundleRequestPtr request;
        GameDetail game;
    };
    std::vector<Pending> outstanding;
    std::vector<std::vector<Platform::Bundles::BundleDownloader::BatchItem>> plan;
    const bool alphanumeric = IconsAlphanumeric();
    for (const auto& set : batches) {
        auto& items = plan.emplace_back();
        // Starts afresh for each batch, so two games of one name in different batches are both
        // requested.
        std::set<std::string> requested;
        for (const auto& [id, entry] : set) {
            const auto& [version, game] = entry;
            if (!game.gameName || newMachineIcons.contains(id)) continue;
            const std::string name = BundleAddresses::NormaliseGameName(*game.gameName, alphanumeric);
            // The first game of a name wins its batch.
            if (!requested.insert(name).second) continue;
            // The address rule recomputes the name from the game's own.
            auto source = BundleAddresses::MachineIcons(BundleServer(), *game.gameName, version, alphanumeric);
            // The request copies the address and key here, before the source is moved into the
            // plan.
            auto [request, done] = NewBundleRequest(source);
            items.push_back({std::move(source), std::move(done)});
            outstanding.push_back({std::move(request), game});
        }
    }
    Downloader().DownloadBatches(std::move(plan));
    while (!outstanding.empty()) {
        // Points at the vector held by this routine and reads its current contents on each check,
        // so erased entries no longer count.
        auto anyDone = [pending = &outstanding] {
            return std::any_of(pending->begin(), pending->end(), [](const Pending& p) { return p.request->IsDone(); });
        };
        co_await Platform::Wait::Until(anyDone);
        for (auto it = outstanding.begin(); it != outstanding.end();) {
            if (!it->request->IsDone()) {
                ++it;
                continue;
            }
            bool processed = false;
            // An exception counts this bundle as failed and lets the others go on.
            try {
                processed = ProcessGameBundle(*it->request, it->game);
            } catch (const std::exception& e) {
                OstrelLogger::Warning("GameDataManager - icon bundle not processed: {0}", std::string(e.what()));
            }
            // Games without a name were passed over when the plan was built, so the name is
            // present here.
            if (processed) ++currentBundleCounter;
            else if (report) report->failed.push_back(*it->game.gameName);
            it = outstanding.erase(it);
            if (!lobbyLoaded) WriteStatusLine();
        }
    }
}

GameDataManager::BundleRequestPtr GameDataManager::SendBundleRequest(Platform::Bundles::BundleSource source) {
    auto [request, done] = NewBundleRequest(source);
    Downloader().Download(std::move(source), std::move(done));
    return request;
}

// Pairs a request record with the completion that fills it. Both share ownership, so the
// completion can still write after the waiting routine has ended.
std::pair<GameDataManager::BundleRequestPtr, Platform::Bundles::BundleCompletion> GameDataManager::NewBundleRequest(
    const Platform::Bundles::BundleSource& source) {
    auto request = std::make_shared<BundleRequest>();
    request->url = source.url;
    request->entryName = source.entryName;
    request->key = source.key;
    auto done = [request](const Platform::Bundles::BundleLoad& load) {
        request->bundle = load.bundle;
        request->error = load.error;
        request->done = true;
    };
    return {request, done};
}

// Collects the sprites listed for the game. A sprite the bundle lacks or an unknown icon type is
// passed over; if a type is listed twice, the later sprite found wins.
GameDataManager::MachineIcons GameDataManager::IconsFrom(const Platform::Bundles::Bundle& bundle, const GameDetail& game) const {
    MachineIcons icons;
    for (const auto& icon : ListOrEmpty(game.icons)) {
        const std::string file = icon.file.value_or(std::string{});
        const auto slash = file.rfind('/');
        // Sprites are looked up by bare file name: "art/slots/tile.png" becomes "tile.png", and a
        // name without a slash is used whole.
        auto sprite = bundle.LoadSprite(slash == std::string::npos ? file : file.substr(slash + 1));
        if (!sprite) continue;
        const std::string type = icon.iconType.value_or(std::string{});
        if (type == "squareButton") icons.squareButton = sprite;
        else if (type == "tallButton") icons.tallButton = sprite;
        else if (type == "gameTile") icons.tileButton = sprite;
        else if (type == "squareLogo") icons.squareLogo = sprite;
        else if (type == "tallLogo") icons.tallLogo = sprite;
    }
    return icons;
}

// Turns a finished request into a sprite record; false means no bundle or no game id. A bundle
// without matching sprites still returns true and leaves an empty record, which stops further
// requests for that game. An existing record is kept.
bool GameDataManager::ProcessGameBundle(const BundleRequest& request, const GameDetail& game) {
    if (!request.bundle || !game.id) return false;
    if (game.gameName) iconsAlreadyDownloaded.push_back(*game.gameName);
    newMachineIcons.try_emplace(*game.id, IconsFrom(*request.bundle, game));
    // The sprites stay with the record; the bundle itself is no longer needed in memory.
    if (downloader_) downloader_->Unload(request.key);
    return true;
}

// Unlike downloaded icons, these replace an existing record; the sprite fields not set here stay
// empty.
void GameDataManager::SetTestMachineIcons(const VersionDetail& group) {
    for (const auto& game : ListOrEmpty(group.game)) {
        if (!game.id) continue;
        MachineIcons icons;
        icons.tallButton = testTallMachineIcon;
        icons.squareButton = testShortMachineIcon;
        newMachineIcons[*game.id] = icons;
    }
}

// Takes the number after the last dot: "1.4.27" and "27" both give 27. Text that does not parse,
// as in "1.4.x", gives 0.
int32_t GameDataManager::GetVersion(const std::string& version) {
    const auto dot = version.rfind('.');
    const std::string last = dot == std::string::npos ? version : version.substr(dot + 1);
    return Ostrel::Text::InvariantParse::Integer<int32_t>(last).value_or(0);
}

std::string GameDataManager::CurrentBundleDisplayName() const {
    return currentBundle == kInitialStageWord ? std::string(INITIAL) : currentBundle;
}

// Shows progress such as "Loading lobby assets: 3 / 12", where the first number counts processed
// bundles and not failed ones. Without an active title dialog it does nothing.
void GameDataManager::WriteStatusLine() const {
    auto* popups = PopupManager::Instance();
    auto* title = popups ? dynamic_cast<TitleDialog*>(popups->GetActiveDialog(DialogName::TITLE)) : nullptr;
    if (!title) return;
    title->SetStatusText("Loading " + CurrentBundleDisplayName() + " assets: " + std::to_string(currentBundleCounter) + " / " +
                             std::to_string(currentBundleMax),
                         true);
}

// False when the app, its configuration or the cache section is absent; names are then just put in
// lower case.
bool GameDataManager::IconsAlphanumeric() const {
    auto* app = App::Instance();
    return app && app->CasinoConfig() && app->CasinoConfig()->cache && app->CasinoConfig()->cache->IsAlphanumericFlag;
}

std::string GameDataManager::BundleServer() const {
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root ? root->Config().AssetBundlesServer : std::string{};
}

// Created on first use and kept. Code that merely unloads tests downloader_ itself, so it does not
// create one for that.
Platform::Bundles::BundleDownloader& GameDataManager::Downloader() {
    if (!downloader_) {
        Platform::Bundles::DownloadLimits limits;
        limits.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(requestTimeoutAmazon);
        downloader_ = std::make_unique<Platform::Bundles::BundleDownloader>(*Platform::Engine::Current(),
                                                                           Platform::Net::SharedHttpClient(),
                                                                           Platform::Bundles::BundleCache(), limits);
    }
    return *downloader_;
}

void GameDataManager::ClearMachineIconsBundles() {
    newMachineIcons.clear();
    if (downloader_) downloader_->UnloadAll();
}
