#pragma once
// Downloads the lobby tutorial's art (the pages bundle, then the buttons bundle) once the server
// configuration is known, keeps the page images, button materials and button skeletons, and
// posts FTUE_ASSETS_LOADED when both downloads have been attempted, whatever their outcome.
//
// Main thread only: hooks and the stepwise routines; bundle completions arrive on the main
// thread (BundleDownloader).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleDownloader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/SkeletonData.h"
#include "platform/ui/Sprite.h"

class LobbyFTUEManager : public Platform::Component {
public:
    static constexpr const char* LOBBY_FTUE_PAGES = "art/ftue/lobbyftuepages";
    static constexpr const char* LOBBY_FTUE_BUTTONS = "art/ftue/lobbyftuebuttons";
    static constexpr const char* PAGES_CACHE_NAME = "ftuepages";
    static constexpr const char* BUTTONS_CACHE_NAME = "ftuebuttons";

    // A material is kept as its description; none when the bundle lacked it.
    using Material = std::optional<std::string>;

    struct ButtonAssets {
        const char* skeletonAsset;
        const char* materialAsset;
        const char* key;
    };
    // The button assets of the buttons bundle and the keys they are kept under.
    static const std::vector<ButtonAssets>& ButtonTable();

    // The last manager made, or null.
    static LobbyFTUEManager* Instance() { return instance_.Get(); }

    std::string PLATFORM;
    std::vector<Platform::UI::SpritePtr> pages;
    std::map<std::string, Material> materials;
    std::map<std::string, Platform::UI::SkeletonDataPtr> skeletonDataAssets;

    // The art server; empty: the configuration asset's AssetBundlesServer.
    std::string serverAddress;
    // How long one bundle may take before its download counts as failed, in real seconds; the
    // downloader's own limit normally ends it first.
    double bundleWaitSeconds = 90;

    Platform::Routine DownloadAssets(std::string version);
    void GetFTUEAssets(const std::string& version);
    Platform::Routine GetLobbyFTUEPageAssets(std::string version);
    Platform::Routine GetLobbyFTUEButtonAssets(std::string version);
    void SetLobbyFTUEPages(const Platform::Bundles::Bundle& bundle);
    void SetLobbyFTUEButtons(const Platform::Bundles::Bundle& bundle);

    const std::vector<Platform::UI::SpritePtr>& GetLobbyFTUEPages() const { return pages; }
    const std::map<std::string, Material>& GetLobbyFTUEMaterials() const { return materials; }
    const std::map<std::string, Platform::UI::SkeletonDataPtr>& GetLobbyFTUESkeletonData() const {
        return skeletonDataAssets;
    }

    // At least one page, one material and one skeleton: the tutorial can be shown.
    bool HasTutorialArt() const;
    // A download run has posted FTUE_ASSETS_LOADED.
    bool IsDownloadAttempted() const { return downloadAttempted_; }
    bool IsDownloading() const { return download_.IsRunning(); }

    // The bundle's address and cache entry, or none without an art server.
    std::optional<Platform::Bundles::BundleSource> SourceFor(const std::string& version, const char* path,
                                                             const char* cacheName) const;

    // The downloader the routines use; null makes one over the shared HTTP client on first use.
    void SetBundleDownloader(std::shared_ptr<Platform::Bundles::BundleDownloader> downloader);

    // What the downloads did, for the script driver and tests: one line per bundle.
    const std::vector<std::string>& Outcomes() const { return outcomes_; }

protected:
    void OnCreated() override;
    void OnSceneStart() override;

private:
    // The bundle, or null when it could not be had (logged).
    Platform::Routine Fetch(std::optional<Platform::Bundles::BundleSource> source, std::string word,
                            std::shared_ptr<Platform::Bundles::BundlePtr> out);
    Platform::Bundles::BundleDownloader* Downloader();

    static inline Platform::Weak<LobbyFTUEManager> instance_;
    std::shared_ptr<Platform::Bundles::BundleDownloader> downloader_;
    Platform::RoutineHandle download_;
    bool downloadAttempted_ = false;
    std::vector<std::string> outcomes_;
};
