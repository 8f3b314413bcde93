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
// Main thread only: hooks, events, the navigation routine and server callbacks.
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
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/SkeletonData.h"
#include "platform/ui/Sprite.h"
#include "server/api/IconDataAPI.h"
#include "server/api/NavigationAPI.h"
#include "server/records/CoreGameInfo.h"

namespace Ostrel::Events {
class IEvent;
}

// Supplied by the content-bundle layer of the staged downloads.
namespace Platform {
class ContentBundle;
}
namespace Platform::UI {
class Material;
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
    using CustomBannerArt = std::pair<Platform::UI::SkeletonDataPtr, std::shared_ptr<const Platform::UI::Material>>;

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
    // Empties the icon-sprite table (a bundle cache clear).
    void ClearMachineIconsBundles();

    const std::shared_ptr<Platform::ContentBundle>& MachineBannersBundle() const { return machineBannersBundle; }
    void SetMachineBannersBundle(std::shared_ptr<Platform::ContentBundle> bundle) { machineBannersBundle = std::move(bundle); }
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
    std::shared_ptr<Platform::ContentBundle> machineBannersBundle;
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
};
