/*
 * Shows a column's background figure and dresses it in the skin a tag names. ShowWhenArtIn
 * activates the figure and leaves the dressing to a callback that runs when the art is in; that
 * callback is the place to call Apply, which needs the skeleton data to look up the skin.
 */
#include "lobby/eventlobby/ColumnBackground.h"

#include "games/bundles/AssetBundleSkeletonGraphic.h"
#include "lobby/eventlobby/EventLobbyButtons.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

void ColumnBackground::ShowWhenArtIn(Platform::UI::SkeletonAnimation* background, AssetBundleSkeletonGraphic* art,
                                     std::function<void()> dress) {
    if (!background) return;
    background->Object().SetActive(true);
    if (!art) art = background->Object().GetComponent<AssetBundleSkeletonGraphic>();
    if (!art) {
        dress();
        return;
    }
    art->SetCallback(std::move(dress));
    // Re-enabling applies art that is already in at once, else waits for it.
    art->SetEnabled(false);
    art->SetEnabled(true);
}

bool ColumnBackground::Apply(Platform::UI::SkeletonAnimation* background, const std::string& tag) {
    if (!background) return false;
    // Missing skeleton data counts as a missing skin.
    if (!background->skeletonData || !background->skeletonData->HasSkin(tag)) {
        background->Object().SetActive(false);
        return false;
    }
    if (EventLobbyButtons::Play(background, "FadeIn", false)) {
        // Queued behind the fade on track 0, so the looping idle follows it. An art without a
        // fade-in loops the idle at once instead.
        if (background->skeletonData->HasAnimation("animation")) background->State().AddAnimation(0, "animation", true, 0);
    }
    else
        EventLobbyButtons::Play(background, "animation", true);
    background->SetSkin(tag);
    // Resetting to the setup pose after the skin change makes the slots take their attachments
    // from the new skin.
    background->SetToSetupPose();
    return true;
}

} // namespace Morrowgate::KestroCasino
