/*
 * Steps through the frames in a routine that starts on enabling and is stopped on disabling;
 * currentFrame keeps the place in between.
 */
#include "lobby/components/PNGSequencer.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void PNGSequencer::OnEnabled() {
    continuer = false;
    if (frames.empty() || framesPerSecond <= 0) return;
    StartRoutine(PlaySequence());
}

void PNGSequencer::OnDisabled() {
    continuer = true;
    StopAllRoutines();
}

Platform::Routine PNGSequencer::PlaySequence() {
    if (frames.empty() || framesPerSecond <= 0) co_return;
    const double period = 1.0 / static_cast<double>(framesPerSecond);
    while (!continuer) {
        // The list may have shrunk since the last frame; a count of 0 ends the loop.
        if (frames.empty()) co_return;
        // The index advances before the frame is shown, so three frames starting from currentFrame
        // 0 appear in the order 1, 2, 0.
        ++currentFrame;
        if (currentFrame < 0 || static_cast<size_t>(currentFrame) >= frames.size()) currentFrame = 0;
        if (auto* image = GetComponent<Platform::UI::Image>()) image->SetSprite(frames[static_cast<size_t>(currentFrame)]);
        co_await Platform::Wait::Seconds(period);
    }
}
