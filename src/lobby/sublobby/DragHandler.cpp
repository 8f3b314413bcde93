/*
 * Decides at the start of a drag whether it moves a favourite or scrolls the strip. A favourite's
 * drag puts a copy of the button on the canvas, shrinks the real button to nothing and feeds
 * pointer data to the GameButton, from which the favourites strip works out the new order. Any
 * other drag is passed to the nearest ScrollRect above. OnEndDrag restores the button and removes
 * the copy in either case.
 */
#include "lobby/sublobby/DragHandler.h"

#include "lobby/sublobby/GameButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace Morrowgate::KestroCasino {

namespace {

// The search starts at the parent, so a ScrollRect on the object itself is not taken; an object
// without a parent gives null.
Platform::UI::ScrollRect* ScrollAbove(Platform::GameObject& object) {
    return object.Parent() ? DragHandler::FindInParents<Platform::UI::ScrollRect>(object.Parent()) : nullptr;
}

} // namespace

void DragHandler::OnCreated() {
    gameButton = FindInParents<GameButton>(&Object());
    if (gameButton) gameButton->SetButtonHeld(false);
}

// The copy lives on the canvas, not under the button: it goes with the button on every road.
void DragHandler::OnDestroyed() { DropIcon(); }

// Can be called repeatedly: once the weak reference is cleared, a further call finds nothing to
// destroy.
void DragHandler::DropIcon() {
    if (auto* icon = m_DraggingIcon.Get()) icon->Destroy();
    m_DraggingIcon = {};
}

bool DragHandler::CanDrag() const {
    return gameButton && gameButton->inFavoritesLobby && gameButton->EditMode() && gameButton->ButtonHeld();
}

void DragHandler::OnBeginDrag(const Platform::UI::PointerEventData& data) {
    // The choice holds for the whole drag, so a hold completed halfway does not turn a scroll into
    // a move. A button that is already being dragged forwards too.
    forwarding_ = !(CanDrag() && !gameButton->BeingDragged());
    if (forwarding_) {
        if (auto* scroll = ScrollAbove(Object())) scroll->OnBeginDrag(data);
        return;
    }
    // Set before the canvas is looked up, so the button counts as dragged, and can be reordered,
    // even when no canvas is there to carry a copy.
    gameButton->SetBeingDragged(true);
    auto* canvas = FindInParents<Platform::UI::Canvas>(&gameButton->Object());
    if (!canvas) return;
    // The copy shows the button's picture and logo; it takes no pointer of its own.
    auto* icon = Platform::GameObject::Create("DragIcon", &canvas->Object());
    icon->Transform().sizeDelta = gameButton->Object().Transform().sizeDelta;
    for (auto* part : {gameButton->gameButtonImage, gameButton->gameLogoImage}) {
        if (!part) continue;
        auto* piece = Platform::GameObject::Create(part->Object().Name(), icon);
        piece->Transform().sizeDelta = part->Object().Transform().sizeDelta;
        piece->Transform().anchoredPosition = part->Object().Transform().anchoredPosition;
        auto* image = piece->AddComponent<Platform::UI::Image>();
        image->SetSprite(part->GetSprite());
        image->raycastTarget = false;
    }
    icon->SetAsLastSibling();
    m_DraggingIcon = icon;
    // Scaling hides the button without deactivating it, so it keeps its place in the strip;
    // OnEndDrag sets the scale back to 1.
    gameButton->Object().Transform().localScale = {0, 0, 1};
    m_DraggingPlane = &gameButton->Object();
    SetDraggedPosition(data);
}

void DragHandler::OnDrag(const Platform::UI::PointerEventData& data) {
    // The favourites strip reads this position each frame to reorder and scroll, so it has to be
    // refreshed before anything else.
    if (gameButton) gameButton->SetEventData(data);
    if (!forwarding_ && CanDrag()) {
        eventData = data;
        if (m_DraggingIcon.Get()) SetDraggedPosition(data);
        return;
    }
    if (auto* scroll = ScrollAbove(Object())) scroll->OnDrag(data);
}

void DragHandler::SetDraggedPosition(const Platform::UI::PointerEventData& data) {
    auto* icon = m_DraggingIcon.Get();
    if (!icon) return;
    icon->Transform().SetWorldPosition(data.position);
}

void DragHandler::OnEndDrag(const Platform::UI::PointerEventData& data) {
    if (gameButton) {
        gameButton->SetBeingDragged(false);
        // The hold is used up, so the next move needs a new one.
        gameButton->SetButtonHeld(false);
        gameButton->Object().Transform().localScale = {1, 1, 1};
    }
    if (auto* icon = m_DraggingIcon.Get()) icon->Destroy();
    m_DraggingIcon = {};
    if (auto* scroll = ScrollAbove(Object())) scroll->OnEndDrag(data);
    forwarding_ = false;
}

} // namespace Morrowgate::KestroCasino
