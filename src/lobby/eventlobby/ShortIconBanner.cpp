/*
 * Shows the banner entry matching a name and swaps its two pictures on a timer. Init stores the
 * choice and activates the object; Blink reads that stored choice at each step, so a new choice
 * takes effect without restarting the routine.
 */
#include "lobby/eventlobby/ShortIconBanner.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

namespace Morrowgate::KestroCasino {

Platform::UI::Image* ShortIconBanner::Picture() {
    if (!image) image = Object().GetComponent<Platform::UI::Image>();
    return image;
}

void ShortIconBanner::Init(const std::string& bannerName) {
    for (const auto& entry : banners) {
        if (entry.name != bannerName) continue;
        chosen = entry;
        if (auto* picture = Picture()) picture->SetSprite(entry.onSprite);
        Object().SetActive(true);
        // Activation may already have started the blinking through OnEnabled, hence the running
        // check. Under an inactive parent, OnEnabled starts it later.
        if (IsActiveAndEnabled() && !blink_.IsRunning()) blink_ = StartRoutine(Blink());
        return;
    }
}

void ShortIconBanner::OnEnabled() {
    // Deactivation stopped the blinking; coming back starts it again.
    if (chosen && !blink_.IsRunning()) blink_ = StartRoutine(Blink());
}

Platform::Routine ShortIconBanner::Blink() {
    // Init has just set the on picture, so the first swap, after one second, is to off.
    bool on = true;
    while (chosen) {
        co_await Platform::Wait::Seconds(1);
        on = !on;
        if (auto* picture = Picture()) picture->SetSprite(on ? chosen->onSprite : chosen->offSprite);
    }
}

} // namespace Morrowgate::KestroCasino
