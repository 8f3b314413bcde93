#pragma once
// Downloads the versioned lobby art bundles (skeleton animations, lobby theme, machine banners,
// glows, event leaderboard page, event lobby) one after another and hands each to the
// AssetBundleManager; answers the bundle cache clear by dropping every loaded bundle and
// sending the lobby's icon gate back to waiting.
//
// One run at a time. A step whose bundle is unusable starts the run again from its first step,
// once for the life of the component; a second unusable bundle opens the error dialog, once per
// run, and the run goes on with its remaining steps.
//
// Main thread only: hooks, event handlers and the stepwise routines; bundle completions arrive
// on the main thread (BundleDownloader).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleDownloader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Ostrel::Events {
class IEvent;
}

class DownloadAssetBundles : public Platform::Component {
public:
    static constexpr const char* AB_CACHE_CLEAR_SAVED_INT = "AssetBundleCacheClearInt";
    static constexpr const char* RETRY_WARNING = "Retrying to download asset bundles after failure";
    static constexpr const char* DOWNLOAD_ERROR_BODY =
        "An error occurred while downloading asset bundles. \n Please close the app and try again.\n";
    // The skeletal-animation runtime's folder on the art server, cache word and log word.
    static constexpr const char* SKELETON_FOLDER = "skeletons";
    static constexpr const char* SKELETON_WORD = "skeleton animations";

    std::string platform = "Android";
    std::optional<std::string> version;
    int32_t downloadRetries = 0;
    std::string cachedThemeName;

    void Init(const std::string& assetBundleVersion);
    void VerifyCacheClear() {}
    void ClearAssetBundlesCache();
    void OnCacheClear(const Ostrel::Events::IEvent& event);

    Platform::Routine RetryDownloadAssetBundles(bool manualCacheClear);
    Platform::Routine GetAllAssetBundles();
    Platform::Routine GetSkeletonAssets();
    Platform::Routine GetLobbyTheme(std::string themeName);
    Platform::Routine GetMachineBanners();
    Platform::Routine GetGlows();
    Platform::Routine GetLeaderboardEvent();
    Platform::Routine GetEventLobby();

    // The downloader the steps use; null makes one over the shared HTTP client on first use.
    void SetBundleDownloader(std::shared_ptr<Platform::Bundles::BundleDownloader> downloader);
    // The art server address; empty: the configuration's AssetBundlesServer.
    std::string serverAddress;

    // The address and cache name of one step, or none when the address cannot be made.
    struct StepSource {
        std::string address;
        std::string cacheName;
    };
    std::optional<StepSource> SourceFor(const std::string& folder, const std::string& cacheWord) const;
    // An event bundle's address from the game list's template; none for a template with too few parts.
    std::optional<StepSource> EventSourceFor(const std::string& assetsTemplate, const std::string& word) const;

    bool IsRunning() const { return runs_ > 0; }
    // What the runs did, for the script driver and tests: one line per step outcome.
    const std::vector<std::string>& Outcomes() const { return outcomes_; }

protected:
    void OnSceneStart() override { OnStarted(); }
    void OnDestroyed() override;
    void OnStarted();

private:
    enum class StepEnd { Finished, Unusable };
    using Apply = void (*)(const Platform::Bundles::Bundle&);

    // Requests one bundle and waits for it; the applied bundle, or none with the step's logging done.
    Platform::Routine Fetch(StepSource source, std::string word, std::shared_ptr<Platform::Bundles::BundlePtr> out);
    Platform::Routine RunStep(int index);
    void UnloadEverything();
    Platform::Bundles::BundleDownloader* Downloader();

    std::shared_ptr<Platform::Bundles::BundleDownloader> downloader_;
    int runs_ = 0;
    bool restartRun_ = false;
    bool dialogShownThisRun_ = false;
    bool listening_ = false;
    std::vector<std::string> outcomes_;
};
