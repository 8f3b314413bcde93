/*
 * Fills one game icon from the catalogue and keeps it in step with presses, unlocks and edit mode.
 * Init must succeed first: it stores the machine and descriptor that clicks, holds and later
 * updates read. A press starts a hold routine, which sets buttonHeld when it runs out so that the
 * click on release launches nothing. Favourite changes go to the catalogue, whose event may
 * destroy this very button; callbacks therefore hold it weakly, and code after such a call checks
 * it first or uses locals only.
 */
#include "lobby/sublobby/GameButton.h"

#include <algorithm>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/lobby/ToggleEditMode.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "games/LoadGameRequestEvent.h"
#include "lobby/sublobby/FavoritesSync.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweens.h"
#include "ui/dialogs/PopupManager.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Analytics::BrindelAnalyticsManager;

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool HasAnimation(Platform::UI::SkeletonAnimation* figure, const std::string& name) {
    return figure && figure->skeletonData && figure->skeletonData->HasAnimation(name);
}

bool SpotlightOpen() {
    auto* popups = PopupManager::Instance();
    return popups && popups->GetActiveDialog(DialogName::SPOTLIGHT);
}

} // namespace

// Cuts the name at its first dash before adding the id: "TallGameButton-ab" with the id "c/d"
// becomes "TallGameButton-c_d". The template's own name must therefore hold no dash.
void NameAfter(Platform::GameObject& object, const std::string& gameId) {
    std::string name = object.Name();
    // A repeated Init keeps one suffix; a game id cannot add a path step.
    if (auto dash = name.find('-'); dash != std::string::npos) name.erase(dash);
    std::string suffix = gameId;
    for (auto& c : suffix)
        if (c == '/') c = '_';
    object.SetName(name + "-" + suffix);
}

bool OpenPopupIfKnown(DialogName name, DialogDataPtr data) {
    auto* popups = PopupManager::Instance();
    if (!popups) return false;
    const auto& entries = popups->DialogEntryList;
    // The scene's dialog list is searched before CreatePopup, so a missing dialog ends in a
    // warning and false instead of a request the scene has no entry for.
    if (std::none_of(entries.begin(), entries.end(), [&](const PopupListEditor& e) { return e.Dialog == name; })) {
        OstrelLogger::Warning("GameButton - no {0} dialog in this scene", std::string(ToString(name)));
        return false;
    }
    popups->CreatePopup(name, {.data = std::move(data)});
    return true;
}

void GameButton::OnCreated() {
    EventDispatcher::AddListener(ToString(BrindelEventType::SPOTLIGHT_GAMES_UPDATED), Callback(this, &GameButton::OnGamesUnlocked));
    EventDispatcher::AddListener(ToString(CasinoEventType::EDIT_MODE_TOGGLE), Callback(this, &GameButton::OnEditModeToggled));
    listening_ = true;
}

// Undoes OnCreated with the same event and method pairs. The flag makes a second call, or one
// without OnCreated before it, do nothing.
void GameButton::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    EventDispatcher::RemoveListener(ToString(BrindelEventType::SPOTLIGHT_GAMES_UPDATED), Callback(this, &GameButton::OnGamesUnlocked));
    EventDispatcher::RemoveListener(ToString(CasinoEventType::EDIT_MODE_TOGGLE), Callback(this, &GameButton::OnEditModeToggled));
    if (button)
        if (auto* control = button->GetComponent<Platform::UI::Button>()) control->RemoveAllListeners();
    if (heartButton) heartButton->RemoveAllListeners();
}

// A match with any of the three ids counts, whichever environment is running. Init then hides the
// favourite tag and StartHoldToAdd refuses to toggle; a machine without an id does not match.
bool GameButton::IsComingSoonPanel(const CoreGameInfo::Machines& machine) {
    const std::string id = machine.GameId.value_or("");
    return id == ComingSoonIDs::COMING_SOON_ID_DEV || id == ComingSoonIDs::COMING_SOON_ID_STAGE ||
           id == ComingSoonIDs::COMING_SOON_ID_PROD;
}

bool GameButton::IsNew() const {
    auto* app = App::Instance();
    // Without a profile there is no level to compare with.
    if (!app || !app->UserInfo()) return false;
    // Only an exact match is new: a level 5 game is new to a level 5 player and no longer at level
    // 6. Level 1 games never are, or a beginner would see the banner on all of them.
    return unlockLevel == app->UserInfo()->XpLevel && unlockLevel > 1;
}

// Looks everything up before it changes the button. On false the object has already been told to
// destroy itself, so the caller must drop it.
bool GameButton::Init(const MachineRef& machine, bool isLockingEnabled) {
    auto* catalogue = GameDataManager::Instance();
    const std::string id = machine ? machine->GameId.value_or("") : "";
    auto icons = catalogue && machine ? catalogue->GetSpritesById(id) : std::nullopt;
    if (!icons) {
        Object().Destroy();
        return false;
    }
    auto game = catalogue->GetGameInfoById(id);
    if (!game) {
        // The button needs the descriptor's level, title and provider.
        OstrelLogger::Warning("GameButton - no descriptor for game {0}; it is not shown", id);
        Object().Destroy();
        return false;
    }
    NameAfter(Object(), id);
    if (IsComingSoonPanel(*machine)) DisableFavoritesTag();
    // Worked out afresh from the catalogue, since Init may run again on the same button.
    isFavorited = false;
    for (const auto& favorite : catalogue->GetFavorites())
        if (favorite && favorite->GameId == machine->GameId) isFavorited = true;
    savedGameInfo = game;
    // Must be set before IsNew is called below, which compares this field with the player's level.
    unlockLevel = game->UnlockLevel;
    savedMachineInfo = machine;
    // Without locking, a game shows as unlocked even if the catalogue does not list it as such.
    const bool locked = isLockingEnabled && !catalogue->GetUnlockedGameInfoById(id);
    UpdateSkeletonData(*machine, locked, IsNew());
    SetUnlockMode(locked);
    SetFavoriteMode(!locked);
    SetLogoAndImage(*icons);
    StartAnimations();
    UpdateFavorited();
    return true;
}

// Clears the click listeners first, so repeated calls leave one at most and a locked button none:
// its tap does nothing. Reads savedGameInfo, so Init stores that beforehand.
void GameButton::SetUnlockMode(bool isLocked) {
    auto* control = button ? button->GetComponent<Platform::UI::Button>() : nullptr;
    if (control) control->RemoveAllListeners();
    if (isLocked) {
        if (unlockLevelText && savedGameInfo)
            unlockLevelText->SetText(UNLOCK_TEXT + std::to_string(savedGameInfo->UnlockLevel));
        return;
    }
    if (unlockLevelText && unlockLevelText->Object().Parent()) unlockLevelText->Object().Parent()->SetActive(false);
    // A game whose descriptor names no provider gets no click listener and cannot be launched from
    // here.
    if (control && savedGameInfo && !savedGameInfo->Provider.value_or("").empty()) {
        Platform::Weak<GameButton> self(this);
        control->AddListener([self] {
            if (auto* b = self.Get()) b->OnClick();
        });
    }
}

// Also governs the long press: StartHoldToAdd asks HeartInteractable, so greying the heart here
// blocks both ways to toggle. Old listeners go first, otherwise one tap would toggle twice after a
// second call.
void GameButton::SetFavoriteMode(bool canFavorite) {
    if (heartButton) heartButton->RemoveAllListeners();
    auto* tag = favoriteTag ? favoriteTag->GetComponent<Platform::UI::Image>() : nullptr;
    if (canFavorite) {
        if (tag) tag->color = Platform::UI::Color::White();
        if (heartButton) {
            heartButton->interactable = true;
            Platform::Weak<GameButton> self(this);
            heartButton->AddListener([self] {
                if (auto* b = self.Get()) b->OnHeartIconClick();
            });
        }
    } else {
        if (tag) tag->color = {0.5f, 0.5f, 0.5f, 1};
        if (heartButton) heartButton->interactable = false;
    }
}

bool GameButton::HeartInteractable() const { return heartButton && heartButton->interactable; }

void GameButton::UpdateSkeletonData(const CoreGameInfo::Machines& machine, bool locked, bool isNew) {
    if (!banner) return;
    // Locked wins over new, and new over the machine's label. An unlocked, not new game labelled
    // "Hot" gives "hot" and loads "hotbanner_SkeletonData"; an empty label or "none" hides the
    // banner.
    const std::string name = locked ? "locked" : isNew ? "new" : Lower(machine.Label.value_or(""));
    auto* catalogue = GameDataManager::Instance();
    const auto& bundle = catalogue ? catalogue->MachineBannersBundle() : GameDataManager::BundlePtr{};
    if (name.empty() || name == "none" || !bundle) {
        DisableSkeletonBanner();
        return;
    }
    auto data = bundle->LoadSkeletonData(name + SKELETON_DATA);
    auto material = bundle->LoadMaterial(MATERIAL);
    // Both assets are needed; with one missing the banner is hidden rather than shown with the
    // former machine's data.
    if (!data || !material) {
        DisableSkeletonBanner();
        return;
    }
    banner->Object().SetActive(true);
    banner->skeletonData = data;
    banner->material = *material;
    if (name == "locked") {
        if (gameButtonImage) gameButtonImage->color = lockedColor;
        if (gameLogoImage) gameLogoImage->color = lockedColor;
    }
    banner->initialSkinName = "default";
    banner->startingAnimation = IDLE;
    // Comes last because it builds the figure from the data, material, skin and animation set
    // above.
    banner->Initialize(true);
}

// An icon that is missing leaves the sprite already on the image; the image is hidden only when it
// has no sprite at all.
void GameButton::SetLogoAndImage(const GameDataManager::MachineIcons& icons) {
    const auto& picture = isTall ? icons.tallButton : icons.squareButton;
    const auto& logo = isTall ? icons.tallLogo : icons.squareLogo;
    if (gameButtonImage) {
        if (picture) gameButtonImage->SetSprite(picture);
        gameButtonImage->Object().SetActive(gameButtonImage->GetSprite() != nullptr);
    }
    if (gameLogoImage) {
        if (logo) gameLogoImage->SetSprite(logo);
        gameLogoImage->Object().SetActive(gameLogoImage->GetSprite() != nullptr);
    }
}

void GameButton::StartAnimations() {
    if (HasAnimation(banner, IDLE)) {
        banner->State().ClearTracks();
        auto entry = banner->State().SetAnimation(DEFAULTTRACK, IDLE, true);
        auto* engine = Platform::Engine::Current();
        // Each button starts at a random point between 0 and 4 seconds, so that the banners in a
        // strip do not move in unison.
        if (entry && engine) entry->SetTrackTime(static_cast<float>(engine->GetRandom().Range(0.0, 4.0)));
    }
}

// Shows the stored state without the added message, which belongs to a change made by the player.
void GameButton::UpdateFavorited() {
    if (!heartIcon) return;
    const char* name = isFavorited ? FAV_IDLE_ON : FAV_IDLE_OFF;
    if (HasAnimation(heartIcon, name)) heartIcon->State().SetAnimation(DEFAULTTRACK, name, false);
}

// The click that ends a completed hold is swallowed: after 0.75 s buttonHeld is true, the release
// launches nothing and clears it, and the next tap launches again. In edit mode no tap launches.
void GameButton::OnClick() {
    if (!buttonHeld && !editMode && savedGameInfo)
        EventDispatcher::TriggerEvent(LoadGameRequestEvent(*savedGameInfo, currentLobby));
    buttonHeld = false;
}

// Outside the favourites a press may become a toggle, and in their edit mode a drag. In the
// favourites without edit mode no hold starts, so a press there is just a tap.
void GameButton::OnPointerDown(const Platform::UI::PointerEventData&) {
    if (beingDragged) return;
    if (!Object().ActiveInHierarchy()) return;
    if (!inFavoritesLobby) holdRoutine = StartRoutine(StartHoldToAdd());
    else if (editMode) holdRoutine = StartRoutine(StartHoldToDrag());
}

// Letting go early cancels the hold: a release at 0.5 s never reaches the 0.75 s toggle. The scale
// is left alone while the button is being dragged.
void GameButton::OnPointerUp(const Platform::UI::PointerEventData&) {
    StopRoutine(holdRoutine);
    if (!beingDragged && editMode) Object().Transform().localScale = {1, 1, 1};
}

void GameButton::OnPressBecameDrag() {
    // Only the hold to add: in edit mode the drag is what the hold prepared.
    if (!inFavoritesLobby) StopRoutine(holdRoutine);
}

Platform::Routine GameButton::StartHoldToAdd() {
    co_await Platform::Wait::Seconds(ADD_TO_FAVORITES_HOLD_TIME);
    // Set even when the toggle below is refused, so that a long press on a locked or coming soon
    // game does not count as a click on release.
    buttonHeld = true;
    if (HeartInteractable() && savedMachineInfo && !IsComingSoonPanel(*savedMachineInfo)) ToggleFavourites();
}

Platform::Routine GameButton::StartHoldToDrag() {
    co_await Platform::Wait::Seconds(EDIT_MODE_DRAG_HOLD_TIME);
    // Set only once the wait is over, together with the larger scale that shows the player the
    // button can now be dragged.
    buttonHeld = true;
    Object().Transform().localScale = {DRAGGING_SCALE, DRAGGING_SCALE, 1};
}

// The limit is checked only when adding, so a full list can still be reduced. In both changing
// branches isFavorited is set before the catalogue is called, because the button may not exist
// afterwards.
void GameButton::ToggleFavourites() {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue || !savedMachineInfo) return;
    if (heartIcon) heartIcon->State().ClearTracks();
    // Copied into a local because the analytics call needs it whatever happens to the descriptor.
    const std::string title = savedGameInfo ? savedGameInfo->Title.value_or("") : "";
    auto* analytics = BrindelAnalyticsManager::Instance();
    if (isFavorited) {
        if (analytics) analytics->DispatchFavoritesRemovedEvent(title);
        isFavorited = false;
        Platform::Weak<GameButton> self(this);
        catalogue->RemoveFromFavorites(savedMachineInfo);
        // The catalogue's event may have rebuilt the strip this button sits in.
        if (self.Get() && HasAnimation(heartIcon, FAV_IDLE_OFF)) heartIcon->State().SetAnimation(DEFAULTTRACK, FAV_IDLE_OFF, false);
    } else if (catalogue->FavoritesMaxReached()) {
        OpenPopupIfKnown(DialogName::MAX_FAVORITES);
    } else {
        if (analytics) analytics->DispatchFavoritesAddedEvent(title);
        isFavorited = true;
        Platform::Weak<GameButton> self(this);
        catalogue->AddToFavorites(savedMachineInfo);
        // Checks the weak reference before any member is read. The message waits for the heart's
        // animation to complete, by which time the button may be gone, so the handler checks
        // again.
        if (self.Get() && HasAnimation(heartIcon, FAV_IDLE_ON)) {
            auto entry = heartIcon->State().SetAnimation(DEFAULTTRACK, FAV_IDLE_ON, false);
            if (entry)
                entry->Complete.Add([self](Platform::UI::TrackEntry&) {
                    if (auto* b = self.Get()) b->StartAddedMessage();
                });
        }
    }
    // Uses no member of this button, so it may run even if the catalogue's event destroyed it
    // above.
    FavoritesSync::Send();
}

void GameButton::StartAddedMessage() {
    auto* engine = Platform::Engine::Current();
    if (!button || addedMessageTemplate.empty() || !engine || !engine->HasTemplate(addedMessageTemplate)) return;
    // Adding the game again while the last message is still fading would otherwise leave two on
    // the button.
    RemoveAddedMessage();
    auto* message = engine->Instantiate(addedMessageTemplate, button);
    if (!message) return;
    const auto anchor = button->Parent() ? button->Parent()->Transform().WorldPosition() : button->Transform().WorldPosition();
    // The height is scaled, not offset: an anchor at y 400 puts the message at 450, and one at 0
    // leaves it at 0.
    message->Transform().SetWorldPosition({anchor.x, anchor.y * 1.125f});
    addedMessageLocal = message;
    if (auto* graphic = message->GetComponent<Platform::UI::Image>()) {
        Platform::Weak<GameButton> self(this);
        // With this easing the message stays readable at first: after 1 of the 2 seconds only 0.5
        // to the fourth power, about 6%, of the fade is done.
        Platform::UI::Tweens::Fade(*graphic, 0, 2).SetEase(Platform::UI::Ease::InQuart).OnComplete([self] {
            if (auto* b = self.Get()) b->RemoveAddedMessage();
        });
    }
}

void GameButton::RemoveAddedMessage() {
    if (auto* message = addedMessageLocal.Get()) message->Destroy();
    addedMessageLocal = {};
}

void GameButton::OnEditModeToggled(const Ostrel::Events::IEvent& event) {
    const auto* toggle = dynamic_cast<const ToggleEditMode*>(&event);
    if (toggle) SetEditMode(toggle->isEditModeEnabled);
}

// The mode is stored before the template check, so a button without a close button still stops
// launching and allows dragging.
void GameButton::SetEditMode(bool on) {
    editMode = on;
    if (closeButtonTemplate.empty()) return;
    if (on) {
        CreateCloseButton();
    } else if (auto* close = closeButtonLocal.Get()) {
        if (auto* control = close->GetComponent<Platform::UI::Button>()) control->RemoveAllListeners();
        close->Destroy();
        closeButtonLocal = {};
    }
}

void GameButton::CreateCloseButton() {
    auto* engine = Platform::Engine::Current();
    // An existing close button is kept, so switching edit mode on twice does not stack a second
    // one. None is made while the spotlight dialog is open.
    if (!button || SpotlightOpen() || closeButtonLocal.Get() || !engine || !engine->HasTemplate(closeButtonTemplate)) return;
    auto* close = engine->Instantiate(closeButtonTemplate, button);
    if (!close) return;
    closeButtonLocal = close;
    if (auto* control = close->GetComponent<Platform::UI::Button>()) {
        Platform::Weak<GameButton> self(this);
        control->AddListener([self] {
            if (auto* b = self.Get()) b->OnCloseButtonClicked();
        });
    }
}

// The title is copied before the removal and is all that is used after it. Unlike
// ToggleFavourites, this sends nothing to the server itself.
void GameButton::OnCloseButtonClicked() {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue || !savedMachineInfo) return;
    const std::string title = savedGameInfo ? savedGameInfo->Title.value_or("") : "";
    // The catalogue's event rebuilds the strip and destroys this button.
    catalogue->RemoveFromFavorites(savedMachineInfo);
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchFavoritesRemovedEvent(title);
}

void GameButton::OnGamesUnlocked(const Ostrel::Events::IEvent&) { ManuallyUpdate(); }

// Turns a locked button into an unlocked one in place, without a new Init. Elsewhere than in the
// spotlight, a game the catalogue still holds locked is left as it is.
void GameButton::ManuallyUpdate() {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue || !savedMachineInfo) return;
    auto info = catalogue->GetUnlockedGameInfoById(savedMachineInfo->GameId.value_or(""));
    if (!info && currentLobby != "spotlight") return;
    if (gameButtonImage) gameButtonImage->color = unlockedColor;
    if (gameLogoImage) gameLogoImage->color = unlockedColor;
    if (button) {
        SetUnlockMode(false);
        // In the spotlight the game can be shown unlocked before the catalogue agrees; info is
        // then empty and the heart stays disabled.
        SetFavoriteMode(info.has_value());
    }
    // Called with locked false, so the banner changes to new or to the label. IsNew still uses the
    // level that Init stored.
    UpdateSkeletonData(*savedMachineInfo, false, IsNew());
}

void GameButton::DisableSkeletonBanner() {
    if (banner) banner->Object().SetActive(false);
}

void GameButton::DisableFavoritesTag() {
    if (favoriteTag) favoriteTag->SetActive(false);
}

// With no parent set, this and the other two relays ignore the event.
void LongPressHandler::OnPointerDown(const Platform::UI::PointerEventData& data) {
    if (parent) parent->OnPointerDown(data);
}

void LongPressHandler::OnPointerUp(const Platform::UI::PointerEventData& data) {
    if (parent) parent->OnPointerUp(data);
}

void LongPressHandler::OnPressBecameDrag(const Platform::UI::PointerEventData&) {
    if (parent) parent->OnPressBecameDrag();
}

} // namespace Morrowgate::KestroCasino
