/*
 * Fetches two art bundles one after the other in a routine and unpacks them into the page list and
 * the two button maps. Each fetch turns the downloader's callback into a wait with a deadline, and
 * hands back a bundle or leaves the result null. A failure is logged and noted as an outcome,
 * never thrown on purpose, so the run goes on to its closing event. Art already held is replaced
 * only when a new bundle arrives.
 */
#include "lobby/tutorial/LobbyFTUEManager.h"

#include <algorithm>
#include <utility>

#include "events/lobby/FTUEAssetsLoadedEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/web/PageAddress.h"
#include "framework/web/UrlEncoding.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetServices.h"

using Ostrel::Logging::OstrelLogger;
using Platform::Bundles::BundleLoad;
using Platform::Bundles::BundlePtr;
using Platform::Bundles::BundleSource;

// The keys must match the strings LobbyFTUEDialog passes to DressButton (nextButton, skipButton,
// slotsButton); a key changed on one side only is not found there. The table is built once and
// returned by reference.
const std::vector<LobbyFTUEManager::ButtonAssets>& LobbyFTUEManager::ButtonTable() {
    static const std::vector<ButtonAssets> rows{
        {"NextButton_SkeletonData", "NextButton_Material", "nextButton"},
        {"CloseButton_SkeletonData", "CloseButton_Material", "closeButton"},
        {"SkipButton_SkeletonData", "SkipButton_Material", "skipButton"},
        {"ButtonSlotGamesFTUE_SkeletonData", "ButtonSlotGamesFTUE_Material", "slotsButton"},
    };
    return rows;
}

void LobbyFTUEManager::OnCreated() { instance_ = this; }
void LobbyFTUEManager::OnSceneStart() { PLATFORM = "Android"; }

void LobbyFTUEManager::SetBundleDownloader(std::shared_ptr<Platform::Bundles::BundleDownloader> downloader) {
    downloader_ = std::move(downloader);
}

// Made on first use, so a downloader set beforehand is used instead and no second one is built.
Platform::Bundles::BundleDownloader* LobbyFTUEManager::Downloader() {
    if (!downloader_)
        downloader_ = std::make_shared<Platform::Bundles::BundleDownloader>(Owner(), Platform::Net::SharedHttpClient(),
                                                                            Platform::Bundles::BundleCache());
    return downloader_.get();
}

void LobbyFTUEManager::GetFTUEAssets(const std::string& version) {
    // The earlier run is stopped first, since two runs would fill the same pages and maps.
    download_.Stop();
    download_ = StartRoutine(DownloadAssets(version));
}

// The version is taken by value: the routine goes on after its caller has returned, when a
// reference could be dangling.
Platform::Routine LobbyFTUEManager::DownloadAssets(std::string version) {
    if (version.empty()) {
        // Without a version there is no art to ask for; the gate must still hear the attempt.
        OstrelLogger::Warning("LobbyFTUEManager - no tutorial bundle version; no tutorial art");
        outcomes_.push_back("no version");
    } else {
        co_await GetLobbyFTUEPageAssets(version);
        co_await GetLobbyFTUEButtonAssets(version);
    }
    // Set before the event, so a listener that asks IsDownloadAttempted gets true.
    downloadAttempted_ = true;
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::FTUEAssetsLoadedEvent(true));
}

std::optional<BundleSource> LobbyFTUEManager::SourceFor(const std::string& version, const char* path,
                                                        const char* cacheName) const {
    // An address set on the manager wins over the configuration. The path is appended without a
    // slash in between, so the address has to end with one.
    std::string server = serverAddress;
    if (server.empty())
        if (auto* root = Ostrel::Core::OstrelManager::Instance()) server = root->Config().AssetBundlesServer;
    if (server.empty()) return std::nullopt;
    // The version comes from the server: it stays one path segment and never names a file.
    const std::string platform = PLATFORM.empty() ? std::string("Android") : PLATFORM;
    BundleSource source;
    source.url = server + "AssetBundles/" + Ostrel::Web::UrlEncoding::EscapePathSegment(version) + "/" +
                 Ostrel::Web::UrlEncoding::EscapePathSegment(platform) + "/" + path;
    // The version is part of the entry name and so of its hash: version 12 of the pages is kept as
    // "ftuepages12", apart from the entry of version 13.
    source.entryName = cacheName + version;
    source.key = Platform::Bundles::Hash128::Of(source.entryName);
    return source;
}

// The result goes out through a shared pointer that the caller reads after co_await. It stays null
// on each early return, so callers need only test the bundle.
Platform::Routine LobbyFTUEManager::Fetch(std::optional<BundleSource> source, std::string word,
                                          std::shared_ptr<BundlePtr> out) {
    if (!source) {
        OstrelLogger::Warning("LobbyFTUEManager - no art server for the tutorial " + word);
        outcomes_.push_back(word + ": no address");
        co_return;
    }
    // Shared with the callback, because a download may complete after the deadline, when this
    // routine has ended; the late result then still has somewhere to be written.
    auto arrived = std::make_shared<std::optional<BundleLoad>>();
    Downloader()->Download(*source, [arrived](const BundleLoad& load) { *arrived = load; });
    // Real seconds: a fetch begun at 10 with the default wait of 90 gives up at 100.
    const double deadline = Owner().RealTimeSinceStart() + bundleWaitSeconds;
    Platform::Engine* engine = &Owner();
    auto ready = [arrived, engine, deadline] { return arrived->has_value() || engine->RealTimeSinceStart() >= deadline; };
    co_await Platform::Wait::Until(ready);
    const std::string address = Ostrel::Web::PageAddress::LogForm(source->url);
    if (!arrived->has_value()) {
        OstrelLogger::Warning("LobbyFTUEManager - the tutorial " + word + " did not arrive in time: " + address);
        outcomes_.push_back(word + ": timed out");
        co_return;
    }
    const BundleLoad& load = **arrived;
    // A status of 400 or more counts as failed even if a bundle came along. For the pages, a 404
    // is noted as "pages: error 404", while a lower status without a bundle is noted as "pages:
    // unusable".
    if (load.statusCode >= 400 || !load.bundle) {
        // A missing tutorial is no fault of the app: the lobby goes on without it.
        OstrelLogger::Warning("LobbyFTUEManager - the tutorial " + word + " could not be had (" +
                            (load.statusCode >= 400 ? std::to_string(load.statusCode) : load.error) + "): " + address);
        outcomes_.push_back(word + ": " + (load.statusCode >= 400 ? "error " + std::to_string(load.statusCode) : "unusable"));
        co_return;
    }
    outcomes_.push_back(word + (load.origin == Platform::Bundles::BundleOrigin::Network ? ": downloaded" : ": from cache"));
    *out = load.bundle;
}

Platform::Routine LobbyFTUEManager::GetLobbyFTUEPageAssets(std::string version) {
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(SourceFor(version, LOBBY_FTUE_PAGES, PAGES_CACHE_NAME), "pages", bundle);
    if (*bundle) SetLobbyFTUEPages(**bundle);
}

Platform::Routine LobbyFTUEManager::GetLobbyFTUEButtonAssets(std::string version) {
    auto bundle = std::make_shared<BundlePtr>();
    co_await Fetch(SourceFor(version, LOBBY_FTUE_BUTTONS, BUTTONS_CACHE_NAME), "buttons", bundle);
    if (*bundle) SetLobbyFTUEButtons(**bundle);
}

void LobbyFTUEManager::SetLobbyFTUEPages(const Platform::Bundles::Bundle& bundle) {
    std::vector<std::pair<std::string, Platform::UI::SpritePtr>> found;
    for (std::size_t i = 0; i < bundle.AssetCount(); ++i) {
        const auto* asset = bundle.AssetAt(i);
        if (!asset || asset->kind != Platform::Bundles::AssetKind::Sprite) continue;
        if (auto sprite = bundle.LoadSprite(asset->name)) found.emplace_back(asset->name, std::move(sprite));
    }
    // Shorter names first, so page2 comes before page10.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.size() != b.first.size()) return a.first.size() < b.first.size();
        return a.first < b.first;
    });
    pages.clear();
    for (auto& [name, sprite] : found) pages.push_back(std::move(sprite));
}

void LobbyFTUEManager::SetLobbyFTUEButtons(const Platform::Bundles::Bundle& bundle) {
    materials.clear();
    skeletonDataAssets.clear();
    // Every key of the table gets an entry, even when the bundle lacks the asset; the value is
    // then null or empty.
    for (const auto& row : ButtonTable()) {
        skeletonDataAssets[row.key] = bundle.LoadSkeletonData(row.skeletonAsset);
        materials[row.key] = bundle.LoadMaterial(row.materialAsset);
    }
}

// The values are tested, not the map sizes, since the maps hold all keys after any unpacking. The
// material and the skeleton found need not belong to the same button.
bool LobbyFTUEManager::HasTutorialArt() const {
    const bool material = std::any_of(materials.begin(), materials.end(), [](const auto& m) { return m.second.has_value(); });
    const bool skeleton =
        std::any_of(skeletonDataAssets.begin(), skeletonDataAssets.end(), [](const auto& s) { return s.second != nullptr; });
    return !pages.empty() && material && skeleton;
}
