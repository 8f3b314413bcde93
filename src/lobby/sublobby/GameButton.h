#pragma once
// The lobby's one game icon: picture and logo, a banner (locked, new or the machine's label),
// the unlock level of a locked game and the favourite heart. A tap launches the game; a hold
// of 0.75 s toggles the favourite; in the favourites' edit mode a hold of 0.25 s readies a drag.
// Used by the sub-lobbies, the favourites sub-lobby and the spotlight view. Main thread only:
// event handlers, hold routines, tweens and animation completions.
#include <optional>
#include <string>

#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Color.h"
#include "platform/ui/PointerEvents.h"
#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/DialogName.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform::UI {
class Image;
class SkeletonAnimation;
class Text;
class Button;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

namespace ComingSoonIDs {
inline constexpr const char* COMING_SOON_ID_DEV = "5f3c0e7bb7c8181d783ea26b";
inline constexpr const char* COMING_SOON_ID_STAGE = "61b2900a27422b961b2797a0";
inline constexpr const char* COMING_SOON_ID_PROD = "6094922052f8604ffff05a27";
} // namespace ComingSoonIDs

// Names a button or column after its game ("TallGameButton-5f3c..."), so that each one in a strip
// has a path of its own.
void NameAfter(Platform::GameObject& object, const std::string& gameId);

// Opens the popup when this scene has its dialog; logs and opens nothing otherwise.
bool OpenPopupIfKnown(DialogName name, DialogDataPtr data = nullptr);

class GameButton : public Platform::Component {
public:
    using CoreGameInfo = Ostrel::GameHub::CoreGameInfo;
    using MachineRef = GameDataManager::MachineRef;

    static constexpr const char* IDLE = "Idle";
    static constexpr const char* FAV_IDLE_ON = "IdleOn";
    static constexpr const char* FAV_IDLE_OFF = "IdleOff";
    static constexpr float ADD_TO_FAVORITES_HOLD_TIME = 0.75f;
    static constexpr float EDIT_MODE_DRAG_HOLD_TIME = 0.25f;
    static constexpr float DRAGGING_SCALE = 1.1f;
    static constexpr const char* SKELETON_DATA = "banner_SkeletonData";
    static constexpr const char* MATERIAL = "CombinedBanners_alt_Material";
    static constexpr const char* UNLOCK_TEXT = "Unlock at Level ";

    bool isTall = false;
    Platform::UI::Image* gameButtonImage = nullptr;
    Platform::UI::Image* gameLogoImage = nullptr;
    Platform::UI::SkeletonAnimation* banner = nullptr;
    Platform::UI::SkeletonAnimation* heartIcon = nullptr;
    Platform::UI::Button* heartButton = nullptr;
    Platform::GameObject* favoriteTag = nullptr;
    std::string addedMessageTemplate;
    Platform::UI::Text* unlockLevelText = nullptr;
    std::string closeButtonTemplate;
    Platform::GameObject* button = nullptr;
    std::optional<CoreGameInfo::Games> savedGameInfo;
    MachineRef savedMachineInfo;
    int DEFAULTTRACK = 0;
    int unlockLevel = 0;
    Platform::UI::Color lockedColor{0.66f, 0.66f, 0.66f, 1};
    Platform::UI::Color unlockedColor{1, 1, 1, 1};
    Platform::RoutineHandle holdRoutine;
    Platform::Weak<Platform::GameObject> addedMessageLocal;
    Platform::Weak<Platform::GameObject> closeButtonLocal;
    bool inFavoritesLobby = false;
    std::string currentLobby;

    bool IsFavorited() const { return isFavorited; }
    bool EditMode() const { return editMode; }
    bool ButtonHeld() const { return buttonHeld; }
    void SetButtonHeld(bool held) { buttonHeld = held; }
    bool BeingDragged() const { return beingDragged; }
    void SetBeingDragged(bool dragged) { beingDragged = dragged; }
    const Platform::UI::PointerEventData& EventData() const { return eventData; }
    void SetEventData(const Platform::UI::PointerEventData& data) { eventData = data; }

    // False when the button removed itself (no icons, no descriptor).
    bool Init(const MachineRef& machine, bool isLockingEnabled);
    void SetUnlockMode(bool isLocked);
    void SetFavoriteMode(bool canFavorite);
    void UpdateSkeletonData(const CoreGameInfo::Machines& machine, bool locked, bool isNew);
    void SetLogoAndImage(const GameDataManager::MachineIcons& icons);
    void StartAnimations();
    void UpdateFavorited();
    static bool IsComingSoonPanel(const CoreGameInfo::Machines& machine);
    void OnClick();
    void OnHeartIconClick() { ToggleFavourites(); }
    void ToggleFavourites();
    void OnPointerDown(const Platform::UI::PointerEventData& data);
    void OnPointerUp(const Platform::UI::PointerEventData& data);
    // The press turned into a drag past the threshold: a scroll is no hold.
    void OnPressBecameDrag();
    void StartAddedMessage();
    void RemoveAddedMessage();
    void OnEditModeToggled(const Ostrel::Events::IEvent& event);
    void CreateCloseButton();
    void OnCloseButtonClicked();
    void OnGamesUnlocked(const Ostrel::Events::IEvent& event);
    void ManuallyUpdate();
    void DisableSkeletonBanner();
    void DisableFavoritesTag();
    bool HeartInteractable() const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Platform::Routine StartHoldToAdd();
    Platform::Routine StartHoldToDrag();
    bool IsNew() const;
    void SetEditMode(bool on);

    bool isFavorited = false;
    bool editMode = false;
    bool buttonHeld = false;
    bool beingDragged = false;
    bool listening_ = false;
    Platform::UI::PointerEventData eventData;
};

// Relays the press and release of a pointer on a game button's child to the button.
class LongPressHandler : public Platform::Component, public Platform::UI::PointerPressHandler {
public:
    GameButton* parent = nullptr;
    void OnPointerDown(const Platform::UI::PointerEventData& data) override;
    void OnPointerUp(const Platform::UI::PointerEventData& data) override;
    void OnPressBecameDrag(const Platform::UI::PointerEventData& data) override;
};

} // namespace Morrowgate::KestroCasino
