/*
 * Runs a column of two game buttons and its decorations. SetColumnBackground either applies the
 * column data's tags at once or, during an animation, leaves them to EntryRoutine. ApplyTags shows
 * the bookends that the tags name and passes any other tag to ColumnBackground as a skin, with
 * SetupColumnBG following once the art is in. Entry and exit each have a flag against repeats, and
 * a new entry clears the exit's.
 */
#include "lobby/eventlobby/DoubleSquareButtonOrganizer.h"

#include "games/bundles/AssetBundleSkeletonGraphic.h"
#include "lobby/eventlobby/BookendController.h"
#include "lobby/eventlobby/ColumnBackground.h"
#include "lobby/eventlobby/EventLobbyButtons.h"
#include "lobby/eventlobby/GameButtonOrganizer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

using Buttons = EventLobbyButtons;

namespace {
void Show(Platform::Component* component) {
    if (component) component->Object().SetActive(true);
}
} // namespace

void DoubleSquareButtonOrganizer::OnSceneStart() { Buttons::ScaleForScreen(Object()); }

void DoubleSquareButtonOrganizer::SetColumnBackground(const std::string& newLabel, bool isAnimating) {
    label = newLabel;
    if (isAnimating) {
        shouldSetBGAfterAnim = true;
        return;
    }
    shouldSetBGAfterAnim = false;
    ApplyTags();
}

void DoubleSquareButtonOrganizer::ApplyTags() {
    if (!columnData) return;
    for (const auto& tag : Buttons::Tags(columnData->MidgroundImg)) {
        if (tag == "LeftSide") Show(leftWing);
        else if (tag == "RightSide") Show(rightWing);
        else if (tag == "Intro") Show(intro);
        else if (tag == "Ring") Buttons::ShowRing(ring ? &ring->Object() : nullptr);
        else if (tag != "None") {
            // A tag outside the fixed names is a skin name. It is captured by copy, because the
            // art may arrive after this loop has ended and its tag is gone.
            Platform::Weak<DoubleSquareButtonOrganizer> self(this);
            ColumnBackground::ShowWhenArtIn(columnBG, columnBGArt, [self, tag] {
                if (auto* column = self.Get()) column->SetupColumnBG(tag);
            });
        }
    }
}

void DoubleSquareButtonOrganizer::SetupColumnBG(const std::string& tag) {
    if (!ColumnBackground::Apply(columnBG, tag)) return;
    // The offsets are relative, so wasPosSet keeps a second dressing from adding them again: a
    // game1 at y 100 goes to 80 and stays there.
    if (!wasPosSet && game1 && game2) {
        game1->Object().Transform().anchoredPosition.y -= 20;
        game2->Object().Transform().anchoredPosition.y += 10;
    }
    wasPosSet = true;
}

void DoubleSquareButtonOrganizer::SetupTallMode() {
    // Walks the addresses of the fields, so that each can be nulled as its object is destroyed;
    // the entry routine then skips the missing games.
    for (auto** game : {&game1, &game2}) {
        if (*game) Platform::GameObject::Destroy(&(*game)->Object());
        *game = nullptr;
    }
    if (tallLogo) tallLogo->SetActive(true);
}

void DoubleSquareButtonOrganizer::AnimateEntry(bool isAnimationDownwards) {
    Object().SetActive(true);
    // The column can still be inactive after SetActive(true) if a parent is, and then no entry
    // starts.
    if (!IsActiveAndEnabled() || isAnimatingEnter) return;
    isAnimatingEnter = true;
    isAnimatingExit = false;
    entryRoutine_ = StartRoutine(EntryRoutine(isAnimationDownwards));
}

Platform::Routine DoubleSquareButtonOrganizer::EntryRoutine(bool isAnimationDownwards) {
    for (auto* game : {game1, game2})
        if (game) game->AnimateButtonEntry(isAnimationDownwards);
    // Applies the background put off by SetColumnBackground; passing false also clears the flag,
    // so it happens once.
    if (shouldSetBGAfterAnim) SetColumnBackground(label, false);
    co_await Platform::Wait::EndOfFrame();
    // Only a column on screen waits the extra 0.15 seconds before its timers are set; others go on
    // after the end of the frame.
    if (Buttons::IsOnScreen(Object())) co_await Platform::Wait::Seconds(0.15f);
    for (auto* game : {game1, game2})
        if (game) game->SetTimer();
    isAnimatingEnter = false;
}

void DoubleSquareButtonOrganizer::AnimateExit(bool) {
    // The flag stays set after the fades and is cleared by the next AnimateEntry, so repeated
    // exits in between do nothing.
    if (isAnimatingExit) return;
    isAnimatingExit = true;
    for (auto* bookend : {leftWing, rightWing, intro, introPanel, ring, ringBG})
        if (bookend && bookend->Object().ActiveInHierarchy()) bookend->TriggerFadeOut();
}

void DoubleSquareButtonOrganizer::AnimateCharacter() {
    // The running check keeps a second call from starting another loop on the same figure.
    if (!character || !IsActiveAndEnabled() || characterRoutine_.IsRunning()) return;
    character->Object().SetActive(true);
    characterRoutine_ = StartRoutine(CharacterRoutine());
}

Platform::Routine DoubleSquareButtonOrganizer::CharacterRoutine() {
    // Stops with the column's object.
    characterIsAnimating = true;
    // The field is tested again after each wait, so clearing it ends the loop.
    while (character) {
        Buttons::Play(character, "animation", false);
        co_await Platform::Wait::Seconds(CHARACTER_INTERVAL);
    }
    characterIsAnimating = false;
}

void DoubleSquareButtonOrganizer::PlaySelectedAnimation() { Buttons::PlayClip(clips, Buttons::ICONS_PRESSED, 1, false); }

} // namespace Morrowgate::KestroCasino
