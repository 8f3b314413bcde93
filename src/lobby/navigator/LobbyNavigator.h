#pragma once
// The main lobby row: turns the server's navigation rules into columns of grid buttons, hands
// the rest of the navigation reply to the catalogue, opens the sub-lobbies and hides the row
// while one is open, and fetches the rules again when the game lists change or a limited-time
// navigation ends. One component on the lobby scene for the life of the scene.
//
// Main thread only: event handlers, server callbacks and the stepwise routines. The row's
// routines (button creation, the limited-time wait) are kept by handle and stopped on the next
// rebuild and when the navigator goes.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/NavigationKinds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Weak.h"
#include "server/api/NavigationAPI.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform {
class GameObject;
}
namespace Platform::UI {
class HorizontalLayoutGroup;
class ScrollRect;
} // namespace Platform::UI

class LobbyNavigator : public Platform::Component {
public:
    using NavigationAPI = Ostrel::GameHub::GameService::NavigationAPI;
    using NavigationButton = NavigationAPI::NavigationButton;
    using NavigationRules = NavigationAPI::NavigationRules;
    using NavigationResponse = NavigationAPI::NavigationResponse;
    using GamesLists = Ostrel::GameHub::CoreGameInfo::GamesLists;
    using LobbyType = CommonValues::LobbyType;
    using ButtonSize = Morrowgate::KestroCasino::ButtonSize;
    using ButtonType = Morrowgate::KestroCasino::ButtonType;
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr int MAXCENTEREDCOLUMNS = 3;
    static constexpr float HORIZONTALPADDING = 110;
    static constexpr const char* SALE = "sale";

    // A button template entry of the scene.
    struct NavButton {
        ButtonSize size = ButtonSize::small;
        ButtonType btntype = ButtonType::game;
        LobbyType lobbyType = LobbyType::notapplicable;
        // The engine template carrying a NavGridButton subclass.
        std::string buttonTemplate;
    };

    // One column of the current row and the server buttons kept for it.
    struct Column {
        Platform::Weak<Platform::GameObject> object;
        std::vector<NavigationButton> buttons;
    };

    // The live navigator, or null.
    static LobbyNavigator* Instance() { return instance_.Get(); }

    // Set with the scene.
    std::string columnTemplate;
    std::string subLobbyTemplate;
    std::string favoritesSubLobbyTemplate;
    Platform::GameObject* viewport = nullptr;
    Platform::GameObject* content = nullptr;
    Platform::UI::HorizontalLayoutGroup* hlGroup = nullptr;
    std::vector<NavButton> navButtonsList;

    float vpWidth = 0;
    // In row order.
    std::vector<Column> columns;
    std::optional<NavigationRules> navigation;
    std::vector<GamesLists> gameLists;
    bool areInitialIconsloaded = false;
    bool areRemainingIconsloaded = false;
    bool areMainLobbyIconsLoaded = false;
    bool areFTUEAssetsLoaded = false;
    bool isCacheCleared = false;
    Platform::RoutineHandle getNavigation;
    std::optional<std::string> currentLobby;
    // The limited-time navigation window, as instants of the device clock.
    std::optional<TimePoint> startTime;
    std::optional<TimePoint> expireTime;
    Platform::Weak<Platform::GameObject> saleCol;
    bool vaultOpen = false;

    void LoadNavigation(const Ostrel::Events::IEvent& event);
    void OpenSubLobby(const std::string& gameListId);
    void OpenFavoritesSubLobby();
    void RemoveColumn(Platform::GameObject* column);
    // The first game list of the last reply with that id, or nothing.
    std::optional<GamesLists> SelectGamelistById(const std::string& id) const;
    void DestroyColumns();
    void OnNavigationSuccess(const std::optional<NavigationResponse>& reply);
    void OnNavigationFailure(const std::string& message);

    // The kept buttons of a column, or null for an object that is no column of the row.
    const std::vector<NavigationButton>* ButtonsOf(const Platform::GameObject* column) const;
    // The template entry for a server button (after a large size became medium), or null.
    const NavButton* FindTemplate(const NavigationButton& button) const;
    // From a trigger until the answer or failure of the fetch it started.
    bool IsFetchWaiting() const { return getNavigation.IsRunning() || awaitingReply_; }
    // No fetch waits and every button of the row has been made (or left out).
    bool IsRowComplete() const;

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    using Handler = void (LobbyNavigator::*)(const Ostrel::Events::IEvent&);
    struct ListenerRow {
        const char* key;
        Handler handler;
    };
    static const std::vector<ListenerRow>& ListenerTable();
    void AddListeners(bool add);

    void OnUserProfileUpdated(const Ostrel::Events::IEvent& event);
    void OnInitialMachineIconsToggled(const Ostrel::Events::IEvent& event);
    void OnRemainingMachineIconsToggled(const Ostrel::Events::IEvent& event);
    void OnMainLobbyMachineIconsToggled(const Ostrel::Events::IEvent& event);
    void OnFTUEAssetsLoaded(const Ostrel::Events::IEvent& event);
    void OnGameListUpdated(const Ostrel::Events::IEvent& event);
    void OnCacheClear(const Ostrel::Events::IEvent& event);
    void OnOpenGameList(const Ostrel::Events::IEvent& event);
    void OnOpenFavorites(const Ostrel::Events::IEvent& event);
    void OnSublobbyOpened(const Ostrel::Events::IEvent& event);
    void OnNavigationHomeEvent(const Ostrel::Events::IEvent& event);
    void OnNavigationBackEvent(const Ostrel::Events::IEvent& event);
    void RemoveSaleNavButton(const Ostrel::Events::IEvent& event);
    void OnVaultOpen(const Ostrel::Events::IEvent& event);
    void OnVaultClose(const Ostrel::Events::IEvent& event);

    void StartFetchRoutine();
    Platform::Routine LoadNavigationAfterAssetBundlesLoaded();
    void GetNavigation(bool holds);
    void StartLimitedTimeWait(const NavigationRules& rules);
    Platform::Routine RefreshAtExpiry(double seconds);
    void HandOverToCatalogue(const NavigationResponse& reply);
    void BuildColumns(const NavigationRules& rules);
    void AlignRow();
    Platform::Routine InitButton(NavigationButton button, Platform::Weak<Platform::GameObject> column);
    void StopRowRoutines();
    Column* FindColumn(const Platform::GameObject* column);

    static inline Platform::Weak<LobbyNavigator> instance_;
    bool listening_ = false;
    bool awaitingReply_ = false;
    // The scene's own layout, restored on each rebuild.
    bool sceneLayoutKept_ = false;
    float scenePaddingLeft_ = 0;
    struct RectState {
        Platform::Vec2 anchorMin, anchorMax, sizeDelta, anchoredPosition;
    };
    RectState sceneContent_{};
    RectState sceneViewport_{};
    Platform::RoutineHandle expiryWait_;
    std::vector<Platform::RoutineHandle> buttonRoutines_;
};
