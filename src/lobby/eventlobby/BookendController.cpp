/*
 * Plays a bookend's fade-in, idle and fade-out on its skeleton figure. Start-up hands
 * OnArtAssigned to the art copier and switches the copier off and on to set it going. From there
 * completion callbacks drive the sequence: the end of the fade-in starts the idle, and the end of
 * the fade-out deactivates the object.
 */
#include "lobby/eventlobby/BookendController.h"

#include "games/bundles/AssetBundleSkeletonGraphic.h"
#include "lobby/eventlobby/EventLobbyButtons.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

Platform::UI::SkeletonAnimation* BookendController::Figure() {
    // Looked up on first use and kept; a failed lookup is tried again on the next call.
    if (!graphic) graphic = Object().GetComponent<Platform::UI::SkeletonAnimation>();
    return graphic;
}

void BookendController::OnSceneStart() {
    if (!bundleGraphic) bundleGraphic = Object().GetComponent<AssetBundleSkeletonGraphic>();
    if (!bundleGraphic) return;
    Platform::Weak<BookendController> self(this);
    // The callback holds a weak handle, because the art may arrive after the bookend has gone.
    bundleGraphic->SetCallback([self] {
        if (auto* bookend = self.Get()) bookend->OnArtAssigned();
    });
    // Re-enabling applies art that is already in at once.
    bundleGraphic->SetEnabled(false);
    bundleGraphic->SetEnabled(true);
}

void BookendController::OnArtAssigned() {
    auto* figure = Figure();
    if (!figure) return;
    if (auto entry = EventLobbyButtons::Play(figure, fadeInAnimation, false)) {
        // The time scale belongs to the whole animation state, so the fade's 1.5 would also speed
        // up the idle if the completion didn't set it back to 1.
        figure->State().timeScale = 1.5f;
        Platform::Weak<BookendController> self(this);
        entry->Complete.Add([self](Platform::UI::TrackEntry&) {
            auto* bookend = self.Get();
            if (!bookend || !bookend->graphic) return;
            bookend->graphic->State().timeScale = 1;
            EventLobbyButtons::Play(bookend->graphic, bookend->idleAnimation, true);
        });
    } else if (EventLobbyButtons::Play(figure, idleAnimation, true)) {
        // Without a fade-in the idle starts straight away, at normal speed.
        figure->State().timeScale = 1;
    }
}

void BookendController::TriggerFadeOut() {
    auto* figure = Figure();
    auto entry = EventLobbyButtons::Play(figure, fadeOutAnimation, false);
    if (!entry) {
        // Without the art there is nothing to watch fade.
        Object().SetActive(false);
        return;
    }
    figure->State().timeScale = 1.5f;
    Platform::Weak<BookendController> self(this);
    entry->Complete.Add([self](Platform::UI::TrackEntry&) {
        // The object stays active until the fade has played out; switching it off sooner would cut
        // the fade short.
        if (auto* bookend = self.Get()) bookend->Object().SetActive(false);
    });
}

} // namespace Morrowgate::KestroCasino
