#pragma once
// The lobby's single store of what can be played: the game lists and descriptors of the last
// navigation reply, the favourites with their cap, the spotlight with its cap and "new" marks,
// the unlocked-game records and the custom banners, plus the icon and banner art that the staged
// downloads fill in. One component on a lobby scene object for the life of the process, reached
// through Instance(). It builds no view.
//
// Machine entries are shared, not copied: the favourites and the spotlight hold the very entries
// of the game lists (a "new" mark shows in both), and the lists they came from stay alive while
// they are held, also after the lists have been replaced.
//
// Main thread only: hooks, events, the navigation routine, the download routines and server
// callbacks. Bundle downloads run on the downloader's workers and complete on the main thread.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/OrderedMap.h"
#include "lobby/catalogue/LobbyType.h"
#include "platform/bundles/BundleDownloader.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Material.h"
#include "platform/ui/SkeletonData.h"
#include "platform/ui/Sprite.h"
#include "server/api/IconDataAPI.h"
#include "server/api/NavigationAPI.h"
#include "server/records/CoreGameInfo.h"

namespace Ostrel::Events {
class IEvent;
}

class GameDataManager : public Platform::Component {
public:
    using CoreGameInfo = Ostrel::GameHub::CoreGameInfo;
    using NavigationAPI = Ostrel::GameHub::GameService::NavigationAPI;
    using IconDataAPI = Ostrel::GameHub::GameService::IconDataAPI;
    using GameUnlockInfo = NavigationAPI::GameUnlockInfo;
    using BannerDetails = NavigationAPI::BannerDetails;
    using Favorite = NavigationAPI::Favorite;
    using LobbyType = CommonValues::LobbyType;
    // A machine entry of one of the game lists; null for none.
    using MachineRef = std::shared_ptr<const CoreGameInfo::Machines>;
    using IconDownloadSet = Ostrel::Core::OrderedMap<std::string, std::pair<std::string, IconDataAPI::GameDetail>>;
    using CustomBannerArt = std::pair<Platform::UI::SkeletonDataPtr, Platform::UI::MaterialPtr>;
    using BundlePtr = Platform::Bundles::BundlePtr;
    using VersionDetail = IconDataAPI::VersionDetail;
    using GameDetail = IconDataAPI::GameDetail;

    // One icon-bundle request: done once the downloader answered; bundle null when it failed.
    struct BundleRequest {
        std::string url;
        std::string entryName;
        Platform::Bundles::Hash128 key;
        bool done = false;
        BundlePtr bundle;
        std::string error;
        bool IsDone() const { return done; }
    };
    using BundleRequestPtr = std::shared_ptr<BundleRequest>;

    // What one stage run left without icons, for its closing log line.
    struct StageReport {
        std::vector<std::string> failed;
    };

    // The icon sprites of one game; any may be absent.
    struct MachineIcons {
        Platform::UI::SpritePtr tallButton;
        Platform::UI::SpritePtr tallLogo;
        Platform::UI::SpritePtr squareButton;
        Platform::UI::SpritePtr squareLogo;
        Platform::UI::SpritePtr tileButton;
    };

    static constexpr const char* ASSET_BUNDLE_DOWNLOAD_VERSION_KEY = "asset_bundle_download_version";
    static constexpr const char* SPOTLIGHT_TIME_KEY = "SpotlightAccessed";
    static constexpr const char* INITIAL = "initial";
    static constexpr const char* MAIN_LOBBY_GAMES = "mainLobbyGames";
    static constexpr const char* REMAINING = "remaining";
    static constexpr const char* INITIAL_ICON_VERSION = "1.1.1.1";
    static constexpr const char* ASSET_BUNDLE_VERSION_KEY = "asset_bundle_version";
    static constexpr const char* MACHINES = "art/machineicons/";
    static constexpr const char* MACHINE_BANNERS = "art/banners/machinebanners/machinebanners";
    static constexpr const char* CUSTOM_BANNERS = "art/banners/custombanners/";
    static constexpr const char* SKELETON_DATA = "_SkeletonData";
    static constexpr const char* MATERIAL = "_Material";
    static constexpr const char* PLATFORM = "Android";
    static constexpr std::chrono::seconds requestTimeout{12};
    static constexpr std::chrono::seconds requestTimeoutAmazon{60};

    // The live catalogue, or null.
    static GameDataManager* Instance();

    // Lookups: each gives nothing when nothing matches. Texts compare exactly.
    std::optional<CoreGameInfo::Games> GetGameInfoById(const std::string& gameId) const;
    std::optional<CoreGameInfo::Games> GetGameInfoByName(const std::string& name) const;
    // The first entry with that game id, lists in order and each list's entries in order.
    MachineRef GetMachineById(const std::string& gameId) const;
    std::optional<GameUnlockInfo> GetUnlockedGameInfoById(const std::string& gameId) const;
    // Nothing while the game's icons are not loaded.
    std::optional<MachineIcons> GetSpritesById(const std::string& gameId) const;
    // The icons of the list's first entry whose game has icons.
    std::optional<MachineIcons> GetSpritesByGameListId(const std::string& listId) const;
    MachineRef GetFirstMachineInList(const std::string& listId) const;
    std::optional<CoreGameInfo::Games> GetFirstGameInList(const std::string& listId) const;
    // notapplicable for an unknown list or a Type that names no kind.
    LobbyType GetLobbyType(const std::string& listId) const;
    std::optional<std::string> GetGameListIDByType(LobbyType type) const;
    // The descriptors of that unlock level whose games stand in some list, in order.
    std::vector<CoreGameInfo::Games> GetGamesByUnlockLevel(int32_t level) const;
    std::optional<BannerDetails> GetCustomBannerBundleNameByID(const std::string& bannerId) const;
    const std::vector<CoreGameInfo::Games>& GetGames() const { return games_; }
    // Oldest first.
    const std::vector<MachineRef>& GetFavorites() const { return favoriteGames_; }
    std::vector<std::string> GetFavoritesGameIds() const;
    bool FavoritesMaxReached() const;
    // The spotlight entries cut to the spotlight cap.
    std::vector<MachineRef> GetSpotlightMachines() const;

    const std::vector<CoreGameInfo::GamesLists>& GameLists() const { return *gameLists_; }
    const std::vector<GameUnlockInfo>& UnlockedGamesData() const { return unlockedGamesData_; }
    const std::vector<GameUnlockInfo>& SpotlightData() const { return spotlightData_; }
    // Every spotlight entry, uncut.
    const std::vector<MachineRef>& SpotlightMachines() const { return spotlightMachines_; }
    int32_t MaxFavoriteGamesAllowed() const { return maxFavoriteGamesAllowed_; }
    int32_t MaxSpotlightMachines() const { return maxSpotlightMachines_; }

    // Writers.
    void SetGameLists(std::vector<CoreGameInfo::GamesLists> lists);
    // Posts GDM_GAMES_SET.
    void SetGames(std::vector<CoreGameInfo::Games> descriptors);
    void SetUnlockedGames(std::vector<GameUnlockInfo> records);
    // Takes the server's favourites, newest kept within the cap; posts FAVORITE_GAME_TOGGLED
    // when the reply carried a list.
    void SetFavorites(const std::optional<Favorite>& favorite);
    void AddToFavorites(const MachineRef& entry);
    void RemoveFromFavorites(const MachineRef& entry);
    // The edited order, oldest first; posts nothing.
    void SetLocalFavorites(std::vector<MachineRef> entries);
    void SetMaxSpotlightGames(int32_t maximum, const std::optional<std::vector<GameUnlockInfo>>& records);
    // Rebuilds the spotlight from the records; posts SPOTLIGHT_GAMES_UPDATED unless there are none.
    void SetSpotlightMachines(const std::optional<std::vector<GameUnlockInfo>>& records);
    void UpdateUnlockedSpotlightGames(const Ostrel::Events::IEvent& event);
    void NavChanged(const Ostrel::Events::IEvent& event);
    // Fetches the navigation and takes its lists and games; posts GAME_LIST_UPDATED.
    Platform::Routine UpdateNav();
    // The main row's icon stage for these game titles; the navigator calls it after each reply.
    void DownloadGameBundlesByName(const std::vector<std::string>& names);
    // Forgets every loaded icon record and unloads the icon and banner bundles this catalogue
    // loaded; the manual cache clear calls it.
    void ClearMachineIconsBundles();

    // Staged icon downloads.
    void OnServerConfigLoaded(const Ostrel::Events::IEvent& event);
    // Requests the icon manifest again (a reload for a new user).
    void RetryAssetBundleDownload();
    void OnIconDataSuccess(const IconDataAPI::IconDataResponse& response);
    // The lobby still opens: every stage ends at once, without icons.
    void OnIconDataFailure(const std::string& message);
    void StartMachineIconDownloads(const std::string& stage, const std::vector<VersionDetail>& groups);
    // The groups are not read (the set holds what the stage needs), so they are not copied.
    Platform::Routine QueueAsyncDownloads(std::string stage, const std::vector<VersionDetail>& groups, IconDownloadSet set);
    // One batch: every request of the set at once; ends when all have answered.
    Platform::Routine RequestIconsAsync(IconDownloadSet set, bool lobbyLoaded, std::shared_ptr<StageReport> report = {});
    // Batches one after another, each as RequestIconsAsync, with the requests of every batch
    // chosen when the call starts; each answer is processed as it arrives, and the next batch's
    // requests go out as soon as this batch's last has answered, without waiting for a frame.
    Platform::Routine RequestIconBatchesAsync(std::vector<IconDownloadSet> batches, bool lobbyLoaded,
                                              std::shared_ptr<StageReport> report = {});
    // The game's icon record from a finished request; false when no record was stored.
    bool ProcessGameBundle(const BundleRequest& request, const GameDetail& game);
    void SetTestMachineIcons(const VersionDetail& group);
    // The whole number of the last dot-separated part; 0 when it is none.
    static int32_t GetVersion(const std::string& version);
    Platform::Routine DownloadMachineBanners(std::string version);
    Platform::Routine DownloadCustomBanners(std::string bundleName, std::string version);
    void LoadFromCustomBannerBundle(const Platform::Bundles::Bundle& bundle, const std::string& bundleName);
    // Runs the routines of bundleQueue one after another, then ends the stage.
    Platform::Routine RunQueued(std::string stage, std::vector<VersionDetail> groups);
    // One game's bundle, replacing its icon record; failures go to analytics.
    Platform::Routine DownloadGameBundle(GameDetail game, std::string version);
    void LoadFromGameBundle(const Platform::Bundles::Bundle& bundle, const GameDetail& game);
    // Ends with the task's bundle, or the fallback once the time-out (or the token) ends first.
    static Platform::Routine TaskWithTimeoutAndFallback(BundleRequestPtr task, std::shared_ptr<bool> cancelled,
                                                        double timeoutSeconds, BundlePtr fallback, std::shared_ptr<BundlePtr> result);

    // The downloader of this catalogue's bundles; made on first use with the shared HTTP client.
    Platform::Bundles::BundleDownloader& Downloader();
    void UseDownloader(std::unique_ptr<Platform::Bundles::BundleDownloader> downloader) { downloader_ = std::move(downloader); }
    // The status-line word of the current stage ("inital" is shown as "initial").
    std::string CurrentBundleDisplayName() const;

    const BundlePtr& MachineBannersBundle() const { return machineBannersBundle; }
    void SetMachineBannersBundle(BundlePtr bundle) { machineBannersBundle = std::move(bundle); }
    const std::map<std::string, CustomBannerArt>& CustomBannersSkeletonData() const { return customBannersSkeletonData; }
    void SetCustomBannersSkeletonData(std::map<std::string, CustomBannerArt> art) { customBannersSkeletonData = std::move(art); }
    const std::vector<BannerDetails>& CustomBanners() const { return customBanners; }
    void SetCustomBanners(std::vector<BannerDetails> banners) { customBanners = std::move(banners); }

    // Set with the scene: placeholder icon art.
    Platform::UI::SpritePtr testTallMachineIcon;
    Platform::UI::SpritePtr testShortMachineIcon;
    // Icon sprites per game id; a game has icons exactly when it has an entry.
    std::map<std::string, MachineIcons> newMachineIcons;

    // Bookkeeping of the staged icon and banner downloads.
    std::vector<IconDataAPI::VersionDetail> versionDetails;
    IconDownloadSet machineIconsToDownload;
    IconDownloadSet iconsToDownloadByName;
    std::vector<std::string> iconsAlreadyDownloaded;
    std::string downloadVersion;
    std::string currentBundle;
    int32_t currentBundleCounter = 0;
    int32_t currentBundleMax = 0;
    std::deque<Platform::Routine> bundleQueue;
    std::array<int32_t, 3> downloadTry{};
    BundlePtr machineBannersBundle;
    std::map<std::string, CustomBannerArt> customBannersSkeletonData;
    std::vector<BannerDetails> customBanners;

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    using ListsPtr = std::shared_ptr<std::vector<CoreGameInfo::GamesLists>>;

    const CoreGameInfo::GamesLists* FindList(const std::string& listId) const;
    CoreGameInfo::Machines* FindEntry(const std::string& gameId) const;
    MachineRef Share(const CoreGameInfo::Machines* entry) const;
    bool IsFavorite(const std::string& gameId) const;
    bool IsNewerThan(const GameUnlockInfo& record, const std::optional<std::chrono::system_clock::time_point>& ref) const;
    std::optional<std::chrono::system_clock::time_point> SpotlightReferenceTime() const;
    void RequestCustomBanners();
    void OnNavigationRefreshed(const std::optional<NavigationAPI::NavigationResponse>& reply);
    void OnNavigationRefreshFailed(const std::string& message);
    void AddListeners(bool add);
    void WriteStatusLine() const;
    // Starts one bundle download; the request is done once the downloader answered.
    BundleRequestPtr SendBundleRequest(Platform::Bundles::BundleSource source);
    // A request not yet sent, and the completion that fills it in.
    static std::pair<BundleRequestPtr, Platform::Bundles::BundleCompletion> NewBundleRequest(
        const Platform::Bundles::BundleSource& source);
    bool IconsAlphanumeric() const;
    std::string BundleServer() const;
    MachineIcons IconsFrom(const Platform::Bundles::Bundle& bundle, const GameDetail& game) const;
    void EndStage(const std::string& stage, int tryIndex, double startedAt, const StageReport& report);
    // Appends the record unless its game id has one already; true when appended.
    bool AddUnlockedGame(GameUnlockInfo record);

    ListsPtr gameLists_ = std::make_shared<std::vector<CoreGameInfo::GamesLists>>();
    // The first entry of each game id, into gameLists_.
    std::unordered_map<std::string, CoreGameInfo::Machines*> entryById_;
    std::vector<CoreGameInfo::Games> games_;
    std::vector<MachineRef> favoriteGames_;
    std::vector<GameUnlockInfo> spotlightData_;
    std::vector<MachineRef> spotlightMachines_;
    // Each game id once (the first record stands); records without an id are kept as given.
    std::vector<GameUnlockInfo> unlockedGamesData_;
    // The position in unlockedGamesData_ of each game id's record.
    std::unordered_map<std::string, size_t> unlockedById_;
    int32_t maxSpotlightMachines_ = 0;
    int32_t maxFavoriteGamesAllowed_ = 0;

    bool listening_ = false;
    std::unique_ptr<Platform::Bundles::BundleDownloader> downloader_;
};
