/*
 * Fetches the lobby's art bundles in a fixed sequence of six steps and passes what arrives to the
 * AssetBundleManager. Each step builds an address and cache name from the version given to Init,
 * lets Fetch wait for the bundle, and applies it if there is one. Fetch reports a missing bundle
 * to RetryDownloadAssetBundles, which inside a run raises a flag that the loop in
 * GetAllAssetBundles reads once the step has ended. Init has to come before a run, since without a
 * version no address can be made.
 */
#include "games/bundles/DownloadAssetBundles.h"

#include <utility>

#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "events/app/CacheClearAssetBundlesEvent.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "framework/web/PageAddress.h"
#include "framework/web/UrlEncoding.h"
#include "games/bundles/AssetBundleManager.h"
#include "games/bundles/LobbyArtLink.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/bundles/LoadedBundles.h"
#include "platform/engine/AssetMemory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Weak.h"
#include "platform/net/NetServices.h"
#include "platform/storage/ContentBundleCache.h"
#include "platform/storage/LocalSettings.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

using Morrowgate::KestroCasino::AssetBundleManager;
using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::LobbyArtLink;
using Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Ostrel::Web::UrlEncoding;
using Platform::Bundles::BundleLoad;
using Platform::Bundles::BundleOrigin;
using Platform::Bundles::BundlePtr;

namespace {

constexpr const char* kLobbyThemeWord = "lobby theme assets";
constexpr const char* kBannersWord = "banners";
constexpr const char* kGlowsWord = "glows";
constexpr const char* kLeaderboardWord = "event leaderboard assets";
constexpr const char* kEventLobbyWord = "event lobby assets";

std::string Lower(const std::string& text) { return Ostrel::Text::CaseInsensitive::ToLower(text); }

// The search resumes behind the inserted text, so a replacement that itself contains the
// placeholder is not replaced again and cannot keep the loop going.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Empty parts are kept, so there is one part more than there are separators: "a/b/" gives "a", "b"
// and "". EventSourceFor counts on that last empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    return parts;
}

} // namespace

void DownloadAssetBundles::OnStarted() {
    // Replaces whatever platform was set before the scene start.
    platform = "Android";
    if (!listening_) {
        listening_ = true;
        EventDispatcher::AddListener(ToString(BrindelEventType::CLEAR_ASSET_BUNDLE_CACHE),
                                     Callback(this, &DownloadAssetBundles::OnCacheClear));
    }
}

// The listener goes with the component, so a clear never reaches a destroyed one.
void DownloadAssetBundles::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    EventDispatcher::RemoveListener(ToString(BrindelEventType::CLEAR_ASSET_BUNDLE_CACHE),
                                    Callback(this, &DownloadAssetBundles::OnCacheClear));
}

void DownloadAssetBundles::Init(const std::string& assetBundleVersion) { version = assetBundleVersion; }

void DownloadAssetBundles::SetBundleDownloader(std::shared_ptr<Platform::Bundles::BundleDownloader> downloader) {
    downloader_ = std::move(downloader);
}

Platform::Bundles::BundleDownloader* DownloadAssetBundles::Downloader() {
    // Made on first use, so a downloader set earlier through SetBundleDownloader is used instead.
    if (!downloader_)
        downloader_ = std::make_shared<Platform::Bundles::BundleDownloader>(Owner(), Platform::Net::SharedHttpClient(),
                                                                            Platform::Bundles::BundleCache());
    return downloader_.get();
}

void DownloadAssetBundles::ClearAssetBundlesCache() {
    // If the cache could not be cleared, the saved counter stays as it was. Otherwise the
    // configured counter is stored, or 0 when there is no app, configuration or cache section.
    if (!Platform::ContentBundleCache::ClearCache()) return;
    int counter = 0;
    if (auto* app = Morrowgate::KestroCasino::App::Instance())
        if (const auto* config = app->CasinoConfig(); config && config->cache) counter = config->cache->AssetBundleCacheClearInt;
    if (auto* settings = Platform::LocalSettings::Current()) settings->SetInt(AB_CACHE_CLEAR_SAVED_INT, counter);
}

void DownloadAssetBundles::OnCacheClear(const Ostrel::Events::IEvent&) { StartRoutine(RetryDownloadAssetBundles(true)); }

// Shared by the manual cache clear and the first retry. The bundles go first, then the assets that
// nothing uses any more, and last the flags that tell others the art is in.
void DownloadAssetBundles::UnloadEverything() {
    Platform::Bundles::LoadedBundles::UnloadEveryBundle();
    Platform::AssetMemory::UnloadUnusedAssets();
    // Nothing may go on believing the unloaded bundles are in.
    LobbyArtLink::Current().SetAssetBundlesLoaded(false);
    if (auto* manager = AssetBundleManager::Instance()) manager->isEventLobbyLoaded = false;
}

Platform::Routine DownloadAssetBundles::RetryDownloadAssetBundles(bool manualCacheClear) {
    // A manual clear ends here: it unloads the bundles, drops the machine icons and reports all
    // three icon groups as not loaded, but starts no download and leaves downloadRetries
    // untouched.
    if (manualCacheClear) {
        UnloadEverything();
        if (auto* catalogue = GameDataManager::Instance()) catalogue->ClearMachineIconsBundles();
        EventDispatcher::TriggerEvent(InitialMachineIconsLoadedEvent(false));
        EventDispatcher::TriggerEvent(RemainingMachineIconsLoadedEvent(false));
        EventDispatcher::TriggerEvent(MainLobbyMachineIconsLoaded(false));
        co_return;
    }
    if (downloadRetries == 0) {
        OstrelLogger::Warning(RETRY_WARNING);
        // Raised before the new run begins, so a bundle that fails again during that run goes on
        // to the dialog below instead of starting yet another run.
        downloadRetries = 1;
        UnloadEverything();
        // Inside a run the run starts over; it is never run a second time beside itself.
        if (runs_ > 0) restartRun_ = true;
        else co_await GetAllAssetBundles();
        co_return;
    }
    // The flag is reset where a run begins, not where it starts over, so further unusable bundles
    // in the same run end here silently.
    if (dialogShownThisRun_) co_return;
    dialogShownThisRun_ = true;
    outcomes_.push_back("error dialog");
    if (auto* popups = PopupManager::Instance())
        popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>(DOWNLOAD_ERROR_BODY)});
    else OstrelLogger::Error("DownloadAssetBundles - no popup manager for the download error");
}

Platform::Routine DownloadAssetBundles::GetAllAssetBundles() {
    if (runs_ > 0) {
        OstrelLogger::Warning("DownloadAssetBundles - a download run is under way already");
        co_return;
    }
    // Counted down however the run ends, also when its owner stops it.
    struct RunMark {
        // The mark is made after the check above, because a refused call would otherwise set runs_
        // to 0 under the run still in progress. The weak reference covers a component that is gone
        // before the routine is torn down.
        Platform::Weak<DownloadAssetBundles> self;
        ~RunMark() {
            if (auto* d = self.Get()) d->runs_ = 0;
        }
    } mark{this};
    runs_ = 1;
    restartRun_ = false;
    dialogShownThisRun_ = false;
    outcomes_.push_back("run");
    for (int step = 0; step < 6; ++step) {
        co_await RunStep(step);
        // Read after the step has fully ended, so a restart does not cut a step short. If step 4
        // asks for one, step becomes -1, the loop's increment makes it 0, and the skeleton step is
        // next. Steps that had already succeeded are fetched and applied again.
        if (restartRun_) {
            restartRun_ = false;
            outcomes_.push_back("run again");
            step = -1;
        }
    }
}

Platform::Routine DownloadAssetBundles::RunStep(int index) {
    switch (index) {
    case 0: co_await GetSkeletonAssets(); break;
    // Uses the theme name remembered from an earlier GetLobbyTheme call; while that is empty, the
    // step does nothing.
    case 1: co_await GetLobbyTheme(cachedThemeName); break;
    case 2: co_await GetMachineBanners(); break;
    case 3: co_await GetGlows(); break;
    case 4: co_await GetLeaderboardEvent(); break;
    default: co_await GetEventLobby(); break;
    }
}

std::optional<DownloadAssetBundles::StepSource> DownloadAssetBundles::SourceFor(const std::string& folder,
                                                                                const std::string& cacheWord) const {
    // For version "12", platform "Android" and folder "art/glows" the address is the server
    // followed by "AssetBundles/12/Android/art/glows", and the cache name is "glows12". No slash
    // is added after the server, so the configured address has to end in one. The folder is
    // inserted as given to keep its slashes, so callers escape variable parts themselves.
    if (!version || version->empty()) return std::nullopt;
    std::string server = serverAddress;
    if (server.empty())
        if (auto* root = Ostrel::Core::OstrelManager::Instance()) server = root->Config().AssetBundlesServer;
    if (server.empty()) return std::nullopt;
    StepSource source;
    source.address = server + "AssetBundles/" + UrlEncoding::EscapePathSegment(*version) + "/" +
                     UrlEncoding::EscapePathSegment(platform) + "/" + folder;
    // The version is part of the name, so a new version asks for a new cache entry.
    source.cacheName = cacheWord + *version;
    return source;
}

std::optional<DownloadAssetBundles::StepSource> DownloadAssetBundles::EventSourceFor(const std::string& assetsTemplate,
                                                                                     const std::string& word) const {
    if (!version || version->empty()) return std::nullopt;
    // The word is appended directly, so the template has to end in a slash. With version "12",
    // "art/{platform}/{version}/spring/" and the word "lobby" become
    // "art/Android/12/spring/lobby".
    std::string replaced = assetsTemplate;
    ReplaceAll(replaced, "{platform}", UrlEncoding::EscapePathSegment(platform));
    ReplaceAll(replaced, "{version}", UrlEncoding::EscapePathSegment(*version));
    const auto parts = Split(replaced, '/');
    // With the closing slash the last part is empty and the one before it is the event's folder,
    // so the example above is cached as "springlobby12". A template without any slash has a single
    // part and yields no source.
    if (parts.size() < 2) return std::nullopt;
    return StepSource{replaced + word, parts[parts.size() - 2] + word + *version};
}

// The parameters are taken by value because they must outlive the wait. The result goes into out
// only on success; on every other path it stays as the caller made it, null, and that is what the
// steps test.
Platform::Routine DownloadAssetBundles::Fetch(StepSource source, std::string word, std::shared_ptr<BundlePtr> out) {
    // Shared with the completion handler, so a completion that comes after this routine was
    // stopped still writes to valid memory.
    auto arrived = std::make_shared<std::optional<BundleLoad>>();
    Downloader()->Download({source.address, source.cacheName, Platform::Bundles::Hash128::Of(source.cacheName)},
                           [arrived](const BundleLoad& load) { *arrived = load; });
    auto ready = [arrived] { return arrived->has_value(); };
    co_await Platform::Wait::Until(ready);
    const BundleLoad& load = **arrived;
    const std::string address = Ostrel::Web::PageAddress::LogForm(source.address);
    // An HTTP error ends this step without a retry or a dialog, and the run moves on. A 404 for
    // the glows is recorded as "glows: error 404".
    if (load.statusCode >= 400) {
        OstrelLogger::Error("There was an error downloading the " + word + ": " + std::to_string(load.statusCode) + " " +
                            address);
        outcomes_.push_back(word + ": error " + std::to_string(load.statusCode));
        co_return;
    }
    // A bundle from the cache is logged whatever its status code, while the server message needs a
    // 200. A network bundle with another status below 400 is still accepted, just without a log
    // line.
    if (load.bundle && load.origin != BundleOrigin::Network)
        OstrelLogger::Info("Retrieved " + word + " from cache");
    else if (load.bundle && load.statusCode == 200)
        OstrelLogger::Info("Downloaded " + word + " from server: " + address);
    if (!load.bundle) {
        OstrelLogger::Error("Unknown error retrieving/downloading the " + word);
        outcomes_.push_back(word + ": unusable");
        // Within a run this sets the restart flag or opens the dialog and returns quickly. For a
        // step called on its own, the first failure performs a whole run before this returns.
        co_await RetryDownloadAssetBundles(false);
        co_return;
    }
    outcomes_.push_back(word + ": " + (load.origin == BundleOrigin::Network ? "downloaded" : "from cache"));
    *out = load.bundle;
}

namespace {

// A step whose address cannot be made ends as a failed download, without a request.
void NoAddress(const std::string& word, std::vector<std::string>& outcomes) {
    OstrelLogger::Error("There was an error downloading the " + word + ": no usable address");
    outcomes.push_back(word + ": no address");
}

} // namespace

Platform::Routine DownloadAssetBundles::GetSkeletonAssets() {
    VerifyCacheClear();
    // The folder constant is both the end of the path and the cache word, so version "12" is
    // cached as "skeletons12"; the separate log word appears in messages and outcomes.
    auto source = SourceFor(std::string("art/") + SKELETON_FOLDER, SKELETON_FOLDER);
    if (!source) {
        NoAddress(SKELETON_WORD, outcomes_);
        co_return;
    }
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(*source, SKELETON_WORD, bundle);
    // Every asset is read with the bundle; nothing keeps them.
}

Platform::Routine DownloadAssetBundles::GetLobbyTheme(std::string themeName) {
    // Remembered before anything can fail, so a restarted or later run asks for the same theme.
    cachedThemeName = themeName;
    const std::string lower = Lower(themeName);
    // No theme is a normal case and leaves neither a log line nor an outcome.
    if (lower.empty()) co_return;
    // The name is escaped for the address but stays plain in the cache name; both use lower case,
    // so names differing only in case share one entry.
    auto source = SourceFor("themes/" + UrlEncoding::EscapePathSegment(lower), lower);
    if (!source) {
        NoAddress(kLobbyThemeWord, outcomes_);
        co_return;
    }
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(*source, kLobbyThemeWord, bundle);
    if (*bundle)
        if (auto* manager = AssetBundleManager::Instance()) manager->SetLobbyTheme(**bundle);
}

Platform::Routine DownloadAssetBundles::GetMachineBanners() {
    auto source = SourceFor("art/machinebanners", "machinebanners");
    if (!source) {
        NoAddress(kBannersWord, outcomes_);
        co_return;
    }
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(*source, kBannersWord, bundle);
    // A null bundle needs no message here, because Fetch has already logged and recorded the
    // reason.
    if (*bundle)
        if (auto* manager = AssetBundleManager::Instance()) manager->SetBanners(**bundle);
}

Platform::Routine DownloadAssetBundles::GetGlows() {
    auto source = SourceFor("art/glows", "glows");
    if (!source) {
        NoAddress(kGlowsWord, outcomes_);
        co_return;
    }
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(*source, kGlowsWord, bundle);
    // Without a manager the bundle is dropped, although the outcome already says it was fetched.
    if (*bundle)
        if (auto* manager = AssetBundleManager::Instance()) manager->SetGlows(**bundle);
}

Platform::Routine DownloadAssetBundles::GetLeaderboardEvent() {
    // The list is read when the step runs, so a restarted run picks up a list that has changed
    // since.
    const auto list = LobbyArtLink::Current().GetEventLeaderboardGameList();
    // Having no event, or an event without an art template, skips the step silently instead of
    // counting as a failed download.
    if (!list || !list->Assets || list->Assets->empty()) co_return;
    auto source = EventSourceFor(*list->Assets, "leaderboardeventpage");
    if (!source) {
        NoAddress(kLeaderboardWord, outcomes_);
        co_return;
    }
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(*source, kLeaderboardWord, bundle);
    if (*bundle)
        if (auto* manager = AssetBundleManager::Instance()) manager->SetLeaderboardEvent(**bundle);
}

Platform::Routine DownloadAssetBundles::GetEventLobby() {
    const auto list = LobbyArtLink::Current().GetEventLeaderboardGameList();
    if (!list || !list->Assets || list->Assets->empty()) co_return;
    // Built from the same template as the leaderboard page; the differing word keeps the two
    // bundles apart in both address and cache name.
    auto source = EventSourceFor(*list->Assets, "lobby");
    if (!source) {
        NoAddress(kEventLobbyWord, outcomes_);
        co_return;
    }
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(*source, kEventLobbyWord, bundle);
    if (*bundle)
        if (auto* manager = AssetBundleManager::Instance()) manager->SetEventLobby(**bundle);
}
