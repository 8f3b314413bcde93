/*
 * Sets up one event button from sprites and its column record, then runs its entry, exit and
 * pressed clips. Set-up sizes the button, lets the record's tags switch on wings, character and
 * background skin, and reads the expiry. Three routine handles keep the countdown, the entry and
 * the character's replay apart, so that restarting the entry does not disturb the other two.
 * columnData must be filled in before set-up, as the tags are read there.
 */
#include "lobby/eventlobby/EventGameButton.h"

#include "framework/logging/OstrelLogger.h"
#include "lobby/eventlobby/BookendController.h"
#include "lobby/eventlobby/ColumnBackground.h"
#include "lobby/eventlobby/EventCountdown.h"
#include "lobby/eventlobby/EventLobbyButtons.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Logging::OstrelLogger;

using Buttons = EventLobbyButtons;

void EventGameButton::OnSceneStart() {
    Buttons::ScaleForScreen(Object());
    if (timerReady) SetTimer();
}

void EventGameButton::SetupGameButton(Platform::UI::SpritePtr sprite, Platform::UI::SpritePtr gameNameSprite,
                                      bool isAnimating, const std::string&, bool isLimitedTime,
                                      const std::string& timerText) {
    if (gameIcon) {
        gameIcon->SetSprite(gameNameSprite);
        gameIcon->preserveAspect = true;
    }
    // This sprite is not drawn here but lends its size; a null one leaves the size as it was.
    if (sprite) Object().Transform().sizeDelta = sprite->size;
    Object().Transform().localScale = {1, 1, 1};
    ApplyTags();
    // Cleared first so that a button set up again does not keep the previous game's deadline.
    timer.reset();
    if (isLimitedTime) {
        timer = EventCountdown::ServerTimeToLocal(timerText);
        if (!timer) OstrelLogger::Warning("EventGameButton - unreadable expiry \"{0}\"; no countdown", timerText);
    }
    if (isAnimating) Object().SetActive(false);
    else SetTimer();
}

void EventGameButton::ApplyTags() {
    if (!columnData) return;
    // Any word that is not a known tag names a background skin: "LeftSide Gold" shows the left
    // wing and applies the skin Gold, while "None" does nothing.
    for (const auto& tag : Buttons::Tags(columnData->MidgroundImg)) {
        if (tag == "LeftSide") {
            if (leftWing) leftWing->Object().SetActive(true);
        } else if (tag == "RightSide") {
            if (rightWing) rightWing->Object().SetActive(true);
        } else if (tag == "Character") {
            if (character) character->Object().SetActive(true);
            if (IsActiveAndEnabled() && !characterRoutine_.IsRunning()) characterRoutine_ = StartRoutine(AnimateCharacter());
        } else if (tag != "None") {
            // The callback may run after the button is gone, so it holds a weak reference and
            // looks the button up again.
            Platform::Weak<EventGameButton> self(this);
            ColumnBackground::ShowWhenArtIn(columnBG, columnBGArt, [self, tag] {
                if (auto* button = self.Get()) ColumnBackground::Apply(button->columnBG, tag);
            });
        }
    }
}

Platform::Routine EventGameButton::AnimateCharacter() {
    while (character) {
        Buttons::Play(character, "animation", false);
        co_await Platform::Wait::Seconds(CHARACTER_INTERVAL);
    }
}

void EventGameButton::SetTimer() {
    // A deadline already past starts nothing, since Run would reload the lobby buttons at once.
    if (!timer || *timer <= EventCountdown::Now()) return;
    if (!IsActiveAndEnabled()) {
        // A routine is not started on an inactive button; the flag lets a later OnSceneStart or
        // entry try again.
        timerReady = true;
        return;
    }
    timerReady = false;
    if (!timerRoutine_.IsRunning()) timerRoutine_ = StartRoutine(EventCountdown::Run(*timer, nullptr));
}

void EventGameButton::AnimateButtonEntry(bool isAnimationBackward) {
    Object().SetActive(true);
    // Still inactive here when a parent object is hidden; then no clip plays.
    if (!IsActiveAndEnabled()) return;
    StopRoutine(entryRoutine_);
    entryRoutine_ = StartRoutine(EntryRoutine(isAnimationBackward));
}

Platform::Routine EventGameButton::EntryRoutine(bool isAnimationBackward) {
    // The backward entry plays the going-up clip in reverse, starting at the time that equals the
    // from-down clip's length.
    if (isAnimationBackward)
        Buttons::PlayClip(clips, Buttons::ICONS_GO_UP_ANIMATION, -Buttons::ANIMATION_SPEED, false,
                          Buttons::ClipLength(clips, Buttons::ICONS_FROM_DOWN_ANIMATION));
    else
        Buttons::PlayClip(clips, Buttons::ICONS_FROM_DOWN_ANIMATION, Buttons::ANIMATION_SPEED, false);
    co_await Platform::Wait::EndOfFrame();
    if (Buttons::IsOnScreen(Object())) co_await Platform::Wait::Seconds(0.15f);
    if (timerReady) SetTimer();
}

void EventGameButton::AnimateButtonExit(bool isAnimationBackward) {
    // Wings that are not showing are left out of the fade.
    for (auto* bookend : {leftWing, rightWing})
        if (bookend && bookend->Object().ActiveInHierarchy()) bookend->TriggerFadeOut();
    if (isAnimationBackward)
        Buttons::PlayClip(clips, Buttons::ICONS_FROM_DOWN_ANIMATION, -Buttons::ANIMATION_SPEED, true);
    else
        Buttons::PlayClip(clips, Buttons::ICONS_GO_UP_ANIMATION, Buttons::ANIMATION_SPEED, false);
}

void EventGameButton::PlaySelectedAnimation() { Buttons::PlayClip(clips, Buttons::ICONS_PRESSED, 1, false); }

void EventGameButton::EnableDefaultGraphics(bool isAnimating) {
    if (gameIcon) gameIcon->Object().SetActive(true);
    Object().SetActive(!isAnimating);
}

} // namespace Morrowgate::KestroCasino
