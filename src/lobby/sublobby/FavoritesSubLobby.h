#pragma once
// The favourites sub-lobby: the player's favourite games as a strip of tall buttons, newest
// first, with an edit mode that removes favourites and reorders them by drag. Leaving edit
// mode stores the order in the catalogue and sends it to the server. Created by the navigator
// from its favourites template; leaves on NAVIGATION_HOME. Main thread only: pointer events,
// the per-frame reorder step, event handlers and server callbacks.
#include <memory>
#include <string>
#include <vector>

#include "lobby/navigator/SubLobbyLinks.h"
#include "lobby/sublobby/FavoritesHelpDialog.h"
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"
#include "platform/ui/PointerEvents.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform::UI {
class HorizontalLayoutGroup;
class ScrollRect;
class SkeletonAnimation;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class GameButton;

class FavoritesSubLobby : public Platform::Component, public FavoritesSubLobbyLink {
public:
    using MachineRef = GameDataManager::MachineRef;

    static constexpr const char* EDIT = "idle-Edit";
    static constexpr const char* SAVE = "idle-Save";
    static constexpr const char* LOBBY_NAME = "favorite";
    static constexpr float LEFT_PADDING = 110;
    static constexpr float SCROLL_SPEED = 3200;

    std::string tallButtonTemplate;
    Platform::GameObject* contentTransform = nullptr;
    Platform::UI::HorizontalLayoutGroup* content = nullptr;
    Platform::UI::HorizontalLayoutGroup* hlgroup = nullptr;
    Platform::UI::ScrollRect* scrollRect = nullptr;
    Platform::UI::SkeletonAnimation* editButton = nullptr;
    std::vector<Platform::Weak<GameButton>> favoritesGameButtons;
    std::vector<MachineRef> updatedFavoritesMachineList;
    bool editMode = false;
    float vpWidth = 0;
    int DEFAULT_TRACK = 0;
    std::shared_ptr<FavoritesHelpDialogData> dialogData = std::make_shared<FavoritesHelpDialogData>();
    int maxCenteredGames = 4;

    void InitFavorites(const std::vector<MachineRef>& machines) override;
    void OnEditButtonPressed();
    void OnHelpButtonPressed();
    void TriggerHelpDialog();
    void SetUpdatedFavoritesList();
    void UpdateFavoritesLobby(const Ostrel::Events::IEvent& event);
    void ReorderGameButton(GameButton& button, int draggingIndex);
    void TriggerScroll(const Platform::UI::PointerEventData& data, float dt);
    void ShiftMachineRight(int index);
    void ShiftMachineLeft(int index);
    void ListSwap(int indexA, int indexB);
    void OnNavigationHomeEvent(const Ostrel::Events::IEvent& event);

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    void AddListeners(bool add);
    void ClearStrip();
    bool listening_ = false;
    float frameTime_ = 0;
};

} // namespace Morrowgate::KestroCasino
