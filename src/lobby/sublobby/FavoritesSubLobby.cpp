/*
 * Shows the favourites as a strip of tall buttons and lets a dragged button change their order in
 * edit mode. InitFavorites walks the machines backwards, so the strip and
 * updatedFavoritesMachineList run opposite to the catalogue's order, and SetUpdatedFavoritesList
 * turns them round again before storing and sending them. While editing, OnFrame compares the
 * dragged button's pointer with its neighbours and swaps places among the content's children and
 * in both lists, which must match index for index. Leaving edit mode, by the edit button or by the
 * home event, saves the order.
 */
#include "lobby/sublobby/FavoritesSubLobby.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "events/lobby/ToggleEditMode.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/sublobby/FavoritesSync.h"
#include "lobby/sublobby/GameButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/PopupManager.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

namespace {

bool SpotlightOpen() {
    auto* popups = PopupManager::Instance();
    return popups && popups->GetActiveDialog(DialogName::SPOTLIGHT);
}

void Click() {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(AudioId::SFX_CLICK);
}

} // namespace

void FavoritesSubLobby::OnCreated() {
    if (contentTransform && !hlgroup) hlgroup = contentTransform->GetComponent<Platform::UI::HorizontalLayoutGroup>();
    AddListeners(true);
}

void FavoritesSubLobby::OnDestroyed() { AddListeners(false); }

void FavoritesSubLobby::AddListeners(bool add) {
    // Guards against adding the handlers twice; removal builds its callbacks from the same object
    // and the same table as adding did.
    if (add == listening_) return;
    listening_ = add;
    const std::pair<std::string_view, void (FavoritesSubLobby::*)(const Ostrel::Events::IEvent&)> rows[2] = {
        {ToString(CasinoEventType::NAVIGATION_HOME), &FavoritesSubLobby::OnNavigationHomeEvent},
        {ToString(CasinoEventType::FAVORITE_GAME_TOGGLED), &FavoritesSubLobby::UpdateFavoritesLobby},
    };
    for (const auto& [key, handler] : rows) {
        if (add) EventDispatcher::AddListener(key, Callback(this, handler));
        else EventDispatcher::RemoveListener(key, Callback(this, handler));
    }
}

// Expects the machines in the catalogue's order and empty lists, so a rebuild calls ClearStrip
// first. More than maxCenteredGames machines start at the left edge with padding; fewer are
// centred. An empty list makes no buttons and opens the help dialog instead.
void FavoritesSubLobby::InitFavorites(const std::vector<MachineRef>& machines) {
    const int n = static_cast<int>(machines.size());
    const bool leftAligned = n > maxCenteredGames;
    if (hlgroup) hlgroup->childAlignment = leftAligned ? Platform::UI::TextAnchor::MiddleLeft : Platform::UI::TextAnchor::MiddleCenter;
    vpWidth = leftAligned ? LEFT_PADDING : 0;
    if (n == 0) {
        TriggerHelpDialog();
        return;
    }
    // Checked after the ToggleEditMode event below, so the spotlight step is skipped if a listener
    // destroyed this strip meanwhile.
    Platform::Weak<FavoritesSubLobby> self(this);
    for (auto it = machines.rbegin(); it != machines.rend() && contentTransform; ++it) {
        // Every button uses the same template, so without it there is no point in trying the next
        // machine.
        if (!Owner().HasTemplate(tallButtonTemplate)) break;
        auto* made = Owner().Instantiate(tallButtonTemplate, contentTransform);
        auto* button = made ? made->GetComponent<GameButton>() : nullptr;
        // A machine whose button refuses it enters neither list and adds no width, which keeps the
        // two lists the same length.
        if (!button || !button->Init(*it, false)) continue;
        // The long press handler may sit on the inner button or on the GameButton's own object, so
        // both are tried; a null inner button is passed over.
        for (auto* press : {button->button, &button->Object()})
            if (auto* handler = press ? press->GetComponent<LongPressHandler>() : nullptr) handler->SetEnabled(true);
        button->DisableSkeletonBanner();
        button->DisableFavoritesTag();
        button->inFavoritesLobby = true;
        button->currentLobby = LOBBY_NAME;
        favoritesGameButtons.emplace_back(button);
        updatedFavoritesMachineList.push_back(*it);
        vpWidth += made->Transform().sizeDelta.x;
    }
    if (hlgroup) hlgroup->padding.left = leftAligned ? LEFT_PADDING : 0;
    if (contentTransform) {
        contentTransform->Transform().sizeDelta.x = vpWidth;
        if (leftAligned) contentTransform->Transform().SetAnchors({0, 0.5f}, {0, 0.5f});
    }
    // A rebuild during editing announces the mode again once the new buttons exist, and leaves the
    // scroll position alone. Outside edit mode the strip goes back to its start.
    if (editMode) EventDispatcher::TriggerEvent(ToggleEditMode(true));
    else if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
    if (self.Get() && SpotlightOpen()) {
        // Setting the flag first makes the press take its leaving branch: the list is saved, the
        // mode is announced as off, and editMode ends up false.
        editMode = true;
        OnEditButtonPressed();
    }
}

// The animation names the next action: entering edit mode plays SAVE, leaving it plays EDIT. The
// event goes out last and carries the new state, after the order has been stored.
void FavoritesSubLobby::OnEditButtonPressed() {
    Click();
    if (editMode) {
        editMode = false;
        if (editButton && editButton->skeletonData && editButton->skeletonData->HasAnimation(EDIT))
            editButton->State().SetAnimation(DEFAULT_TRACK, EDIT, false);
        SetUpdatedFavoritesList();
    } else {
        editMode = true;
        if (editButton && editButton->skeletonData && editButton->skeletonData->HasAnimation(SAVE))
            editButton->State().SetAnimation(DEFAULT_TRACK, SAVE, false);
    }
    EventDispatcher::TriggerEvent(ToggleEditMode(editMode));
}

void FavoritesSubLobby::SetUpdatedFavoritesList() {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue) return;
    // The strip's order C, B, A goes back to the catalogue as A, B, C, the order InitFavorites
    // expects.
    std::vector<MachineRef> oldestFirst(updatedFavoritesMachineList.rbegin(), updatedFavoritesMachineList.rend());
    catalogue->SetLocalFavorites(std::move(oldestFirst));
    FavoritesSync::Send();
}

// Empties the edited order along with the buttons, so whatever is still needed from it must be
// saved or copied beforehand.
void FavoritesSubLobby::ClearStrip() {
    for (auto& button : favoritesGameButtons)
        if (auto* b = button.Get()) b->Object().Destroy();
    favoritesGameButtons.clear();
    updatedFavoritesMachineList.clear();
}

void FavoritesSubLobby::UpdateFavoritesLobby(const Ostrel::Events::IEvent&) {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue) return;
    if (editMode) {
        // A removal in edit mode keeps the order made so far: the strip minus what left.
        std::vector<MachineRef> kept;
        const auto& now = catalogue->GetFavorites();
        for (auto it = updatedFavoritesMachineList.rbegin(); it != updatedFavoritesMachineList.rend(); ++it)
            if (std::find(now.begin(), now.end(), *it) != now.end()) kept.push_back(*it);
        // Favourites new to the strip go to the end of kept and so appear first on screen. If the
        // strip shows C, B, A, and B is removed while D is added, kept becomes A, C, D and the
        // strip D, C, A.
        for (const auto& entry : now)
            if (std::find(kept.begin(), kept.end(), entry) == kept.end()) kept.push_back(entry);
        ClearStrip();
        InitFavorites(kept);
        return;
    }
    ClearStrip();
    InitFavorites(catalogue->GetFavorites());
}

void FavoritesSubLobby::TriggerHelpDialog() {
    dialogData->isFavoritesEmpty = true;
    auto* popups = PopupManager::Instance();
    if (!popups) return;
    // An open spotlight is not covered: the help waits in the queue behind it.
    if (SpotlightOpen()) popups->CreateQueuedPopup(DialogName::FAVORITES_HELP, dialogData);
    else OpenPopupIfKnown(DialogName::FAVORITES_HELP, dialogData);
}

// Opened without dialogData, so closing this help does not take the player home as it does over an
// empty strip.
void FavoritesSubLobby::OnHelpButtonPressed() { OpenPopupIfKnown(DialogName::FAVORITES_HELP); }

void FavoritesSubLobby::OnNavigationHomeEvent(const Ostrel::Events::IEvent&) {
    // Leaving edit mode by any road saves what was edited.
    if (editMode) {
        // The save has to come before ClearStrip, which empties the list it reads.
        editMode = false;
        SetUpdatedFavoritesList();
        EventDispatcher::TriggerEvent(ToggleEditMode(false));
    }
    ClearStrip();
    Object().Destroy();
}

void FavoritesSubLobby::OnFrame(float dt) {
    frameTime_ = dt;
    if (!editMode) return;
    // Shifting reorders the list the loop walks: walk a copy.
    const auto buttons = favoritesGameButtons;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (auto* button = buttons[i].Get()) {
            // An earlier swap in this walk may have moved the button, so its index is looked up
            // afresh in the live list rather than taken from the copy.
            const auto at = std::find_if(favoritesGameButtons.begin(), favoritesGameButtons.end(),
                                         [&](const auto& w) { return w.Get() == button; });
            if (at != favoritesGameButtons.end()) ReorderGameButton(*button, static_cast<int>(at - favoritesGameButtons.begin()));
        }
}

// Moves the button by one place at most per call, once the pointer has passed the neighbour's
// position. With neighbours at 200 and 600, a pointer at 610 shifts it right, one at 190 shifts it
// left, and one between them leaves it. The first button can only go right and the last only left.
void FavoritesSubLobby::ReorderGameButton(GameButton& button, int i) {
    const int n = static_cast<int>(favoritesGameButtons.size());
    if (!button.BeingDragged() || n < 2) return;
    const float x = button.EventData().position.x;
    TriggerScroll(button.EventData(), frameTime_);
    auto positionOf = [&](int index) {
        auto* b = favoritesGameButtons[index].Get();
        return b ? b->Object().Transform().WorldPosition().x : 0.0f;
    };
    if (i == 0) {
        if (x > positionOf(1)) ShiftMachineRight(0);
    } else if (i == n - 1) {
        if (x < positionOf(i - 1)) ShiftMachineLeft(i);
    } else {
        if (x > positionOf(i + 1)) {
            ShiftMachineRight(i);
        } else if (x < positionOf(i - 1)) {
            ShiftMachineLeft(i);
        }
    }
}

// The list index is used as the child index too, so the content's children must be in the same
// order as favoritesGameButtons.
void FavoritesSubLobby::ShiftMachineRight(int index) {
    if (contentTransform && index + 1 < static_cast<int>(contentTransform->Children().size()))
        contentTransform->Children()[index]->SetSiblingIndex(index + 1);
    ListSwap(index, index + 1);
}

void FavoritesSubLobby::ShiftMachineLeft(int index) {
    if (contentTransform && index > 0) contentTransform->Children()[index]->SetSiblingIndex(index - 1);
    ListSwap(index, index - 1);
}

void FavoritesSubLobby::ListSwap(int a, int b) {
    const int n = static_cast<int>(favoritesGameButtons.size());
    // Swaps both lists or neither: an index out of range or lists of different length leave them
    // untouched.
    if (a < 0 || b < 0 || a >= n || b >= n || static_cast<int>(updatedFavoritesMachineList.size()) != n) return;
    std::swap(favoritesGameButtons[a], favoritesGameButtons[b]);
    std::swap(updatedFavoritesMachineList[a], updatedFavoritesMachineList[b]);
}

void FavoritesSubLobby::TriggerScroll(const Platform::UI::PointerEventData& data, float dt) {
    auto* engine = Platform::Engine::Current();
    if (!scrollRect || !engine) return;
    const int W = engine->Screen().width;
    const float x = data.position.x;
    // The middle of the screen is a rest zone. At a width of 1200 nothing scrolls between 400 and
    // 900; from 400 down the strip moves towards its start, from 900 up towards its end.
    const float speed = (x > W / 3 && x < (W / 4) * 3) ? 0.0f : SCROLL_SPEED;
    const float direction = x > W / 2 ? 1.0f : -1.0f;
    auto* scrolled = scrollRect->content.Get();
    const float width = scrolled ? scrolled->Transform().Size().x : 0;
    // An empty strip has no width to scroll over.
    if (width <= 0 || speed == 0) return;
    // Dividing by the content's width turns a distance into a share of the strip, so a longer
    // strip gets a smaller step, and dt keeps the pace independent of the frame rate.
    scrollRect->SetHorizontalNormalizedPosition(scrollRect->HorizontalNormalizedPosition() + direction * speed * dt / width);
}

} // namespace Morrowgate::KestroCasino
