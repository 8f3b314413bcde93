/*
 * Dresses a game button as a plain, limited or square tile and runs its banner, lights, countdown
 * and clips. The three set-up methods share one path: sprites and tags, then the banner, then the
 * expiry. A button that is to animate in is hidden at the end of set-up, and its lights and
 * countdown wait for AnimateButtonEntry; the plain and limited kinds otherwise start both at once.
 * isSquare, useMachineTimer and limitedLights_ carry the set-up's choices into these later steps.
 * A square button also drives its parent column's background and exit.
 */
#include "lobby/eventlobby/GameButtonOrganizer.h"

#include <random>

#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "games/bundles/AssetBundleManager.h"
#include "lobby/eventlobby/BookendController.h"
#include "lobby/eventlobby/DoubleSquareButtonOrganizer.h"
#include "lobby/eventlobby/EventCountdown.h"
#include "lobby/eventlobby/EventLobbyButtons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Logging::OstrelLogger;

using Buttons = EventLobbyButtons;
using Ostrel::Text::CaseInsensitive;

namespace {

Platform::GameObject* ObjectOf(Platform::Component* component) { return component ? &component->Object() : nullptr; }

void Show(Platform::Component* component, bool active) {
    if (component) component->Object().SetActive(active);
}

std::mt19937& Random() {
    // One generator, seeded on first use, serves all the buttons; creating one per button would
    // repeat the seeding for nothing.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Copies a template's art onto a figure of the button.
void TakeArt(Platform::UI::SkeletonAnimation* own, const Platform::UI::SkeletonAnimation* source) {
    // Without template art the figure keeps what it already has.
    if (!own || !source || !source->skeletonData) return;
    own->skeletonData = source->skeletonData;
    own->material = source->material;
}

} // namespace

void GameButtonOrganizer::OnSceneStart() {
    // A square button keeps the 0.6 scale from its set-up; scaling for the screen would overwrite
    // it.
    if (!isSquare) Buttons::ScaleForScreen(Object());
    if (timerReady) SetTimer();
}

void GameButtonOrganizer::SetSpritesAndAnimations(const Platform::UI::SpritePtr& sprite,
                                                  const Platform::UI::SpritePtr& gameNameSprite, float scale) {
    if (icon) {
        icon->SetSprite(sprite);
        icon->preserveAspect = true;
    }
    if (gameName) {
        gameName->SetSprite(gameNameSprite);
        gameName->preserveAspect = true;
    }
    auto& transform = Object().Transform();
    // A missing sprite leaves the earlier size in place rather than collapsing the button to
    // nothing.
    if (sprite) transform.sizeDelta = sprite->size;
    transform.localScale = {scale, scale, 1};
    // The tags come from the column record, so it has to be assigned before any of the set-up
    // methods runs.
    if (!columnData) return;
    for (const auto& tag : Buttons::Tags(columnData->MidgroundImg)) {
        if (tag == "LeftSide") Show(leftWing, true);
        else if (tag == "RightSide") Show(rightWing, true);
        else if (tag == "Intro") {
            // While the intro covers the button its lights are hidden and it takes no presses;
            // EnableDefaultGraphics brings both back.
            Show(neonLight, false);
            Show(keyboardLight, false);
            Show(marqueeLight, false);
            if (button) button->interactable = false;
            Show(intro, true);
        } else if (tag == "Ring") {
            Buttons::ShowRing(ObjectOf(ring));
        }
    }
}

void GameButtonOrganizer::ReadExpiry(bool isLimitedTime, const std::string& timer) {
    isLimitedGame = isLimitedTime;
    // Dropped before anything else, so a button reused for a permanent game, or given an
    // unreadable text, has no deadline left over from the last one.
    expireTime.reset();
    if (!isLimitedTime) return;
    expireTime = EventCountdown::ServerTimeToLocal(timer);
    if (!expireTime) OstrelLogger::Warning("GameButtonOrganizer - unreadable expiry \"{0}\"; no countdown", timer);
}

void GameButtonOrganizer::SetupGameButton(Platform::UI::SpritePtr sprite, Platform::UI::SpritePtr gameNameSprite,
                                          bool isAnimating, const std::string& label, bool isLimitedTime,
                                          const std::string& timer) {
    // Must be set before the banner is chosen, because SetGameBanner picks the small animations by
    // it and the ranking badge is placed by it.
    isSquare = false;
    SetSpritesAndAnimations(sprite, gameNameSprite, 1);
    SetGameBanner(label);
    ReadExpiry(isLimitedTime, timer);
    useMachineTimer = false;
    // Remembered for EntryRoutine, which starts the lights of a button that was hidden during
    // set-up.
    limitedLights_ = false;
    if (machineTimer) machineTimer->Object().SetActive(false);
    // Neither lights nor countdown start on a hidden button; the entry starts both.
    if (isAnimating) Object().SetActive(false);
    else {
        StartLights(false);
        SetTimer();
    }
}

void GameButtonOrganizer::SetupLimitedGameButton(Platform::UI::SpritePtr sprite,
                                                 Platform::UI::SpritePtr gameNameSprite, bool isAnimating,
                                                 const std::string& timer, const std::string& label,
                                                 bool isLimitedTime, bool hasLimitedBanner) {
    isSquare = false;
    SetSpritesAndAnimations(sprite, gameNameSprite, 1);
    SetGameBanner(label);
    ReadExpiry(isLimitedTime, timer);
    // Decides only whether the remaining time is written out. Without the banner the countdown
    // still runs and still reloads the lobby buttons at the expiry.
    useMachineTimer = hasLimitedBanner;
    if (machineTimer) machineTimer->Object().SetActive(useMachineTimer);
    limitedLights_ = true;
    if (isAnimating) Object().SetActive(false);
    else {
        StartLights(true);
        // Comes after ReadExpiry and useMachineTimer, since it uses the deadline and picks the
        // text to write to.
        SetTimer();
    }
}

void GameButtonOrganizer::SetupSquareGameButton(Platform::UI::SpritePtr iconSprite,
                                                Platform::UI::SpritePtr gameNameSprite, bool isAnimating,
                                                const std::string& label, bool isLimitedTime,
                                                const std::string& timer, bool showNormalBackground,
                                                bool hasLimitedTimeBanner) {
    // Set first, as the shorter banner names depend on it.
    isSquare = true;
    SetSpritesAndAnimations(iconSprite, gameNameSprite, 0.6f);
    SetGameBanner(label);
    ReadExpiry(isLimitedTime, timer);
    // Both conditions are needed: a permanent game shows no timer container even if the banner is
    // asked for.
    useMachineTimer = isLimitedTime && hasLimitedTimeBanner;
    Show(neonLight, true);
    if (squareTimerContainer) squareTimerContainer->SetActive(useMachineTimer);
    if (parent) {
        parent->Object().SetActive(true);
        // The label is passed on to the column, which chooses its own background; with the normal
        // background wanted, the column is left as it is.
        if (!showNormalBackground) parent->SetColumnBackground(label, isAnimating);
    }
    if (isAnimating) {
        Object().SetActive(false);
        // The column is hidden along with the button. AnimateButtonEntry switches on just the
        // button's own object, so the column has to be shown separately.
        if (parent) parent->Object().SetActive(false);
    } else {
        SetTimer();
    }
}

void GameButtonOrganizer::TakeBannerArt() {
    // Without a bundle manager the figures keep their present art, and the banner is chosen from
    // that.
    auto* manager = AssetBundleManager::Instance();
    if (!manager) return;
    TakeArt(banner, AssetBundleManager::GraphicOf(manager->bannerTemplate));
    TakeArt(eventBanner, AssetBundleManager::GraphicOf(manager->eventBannerTemplate));
    // The glow art is taken only once the manager reports it loaded; a later SetGameBanner call
    // picks it up if it was not ready this time.
    if (manager->glowsLoaded) {
        TakeArt(eventGlow, manager->eventGlows);
        TakeArt(squareEventGlow, manager->squareEventGlows);
    }
}

void GameButtonOrganizer::HideBanners() {
    Show(banner, false);
    Show(eventBanner, false);
}

void GameButtonOrganizer::SetGameBanner(const std::string& label) {
    // Runs before the name look-ups below, which ask the banner figures' art whether it has an
    // animation for the label.
    TakeBannerArt();
    // An empty label clears the glows as well as the banners; the other branches leave the glows
    // alone.
    if (label.empty()) {
        HideBanners();
        Show(glow, false);
        Show(eventGlow, false);
        Show(squareEventGlow, false);
        return;
    }
    // Square buttons use animations with this suffix on the main banner, but not on the event
    // banner.
    const std::string small = isSquare ? "Small" : "";
    for (const char* standard : STANDARD_BANNERS) {
        if (!CaseInsensitive::Equals(label, standard)) continue;
        Show(banner, true);
        Show(eventBanner, false);
        // The name is built from the list's spelling, not the label's, so a label in different
        // case still finds its animation.
        Buttons::Play(banner, std::string("animation_") + standard + small, true);
        return;
    }
    for (const char* seasonal : SEASONAL_BANNERS) {
        if (!CaseInsensitive::Equals(label, seasonal)) continue;
        Show(banner, false);
        Show(eventBanner, true);
        // Seasonal animations carry the bare list name, with neither prefix nor suffix.
        Buttons::Play(eventBanner, seasonal, true);
        return;
    }
    if (CaseInsensitive::Equals(label, BANNER_BOTS)) {
        Show(banner, false);
        ShowRankingBadge();
        return;
    }
    // For labels in no list the art decides: on a square button "Gold" looks for
    // "animation_GoldSmall" on the main banner first, then for plain "Gold" on the event banner.
    // If neither exists, both banners are hidden.
    const auto bannerName = "animation_" + label + small;
    if (banner && banner->skeletonData && banner->skeletonData->HasAnimation(bannerName)) {
        Show(banner, true);
        Show(eventBanner, false);
        Buttons::Play(banner, bannerName, true);
    } else if (eventBanner && eventBanner->skeletonData && eventBanner->skeletonData->HasAnimation(label)) {
        Show(banner, false);
        Show(eventBanner, true);
        Buttons::Play(eventBanner, label, true);
    } else {
        OstrelLogger::Warning("{0}{1}", NO_BANNER_LOG, label);
        HideBanners();
    }
}

void GameButtonOrganizer::ShowRankingBadge() {
    if (!eventBanner) return;
    auto& holder = eventBanner->Object();
    holder.SetActive(true);
    // A child means the badge was already created, so a repeated set-up adds no second copy.
    if (holder.ChildCount() > 0) return;
    if (!isSquare) {
        // Placed by fixed values rather than by an offset, so the result does not depend on where
        // the holder stood.
        holder.Transform().anchoredPosition.y = 150;
        holder.Transform().localScale = {0.6f, 0.6f, 1};
    }
    if (rankingBadgeTemplate.empty() || !Owner().Instantiate(rankingBadgeTemplate, &holder))
        OstrelLogger::Warning("GameButtonOrganizer - no ranking badge template \"{0}\"", rankingBadgeTemplate);
}

void GameButtonOrganizer::SetTimer() {
    // Only a deadline still ahead is counted down; with one already past, Run would reload the
    // lobby buttons straight away.
    if (!expireTime || *expireTime <= EventCountdown::Now()) return;
    if (!IsActiveAndEnabled()) {
        // OnSceneStart looks at this flag and tries again; EntryRoutine calls SetTimer regardless
        // of it.
        timerReady = true;
        return;
    }
    timerReady = false;
    // The check keeps one countdown per button, so repeated calls from set-up, entry and
    // OnMeSuccess do not cause several reloads. A null text makes it a silent watch.
    if (!timerRoutine_.IsRunning())
        timerRoutine_ = StartRoutine(EventCountdown::Run(*expireTime, useMachineTimer ? machineTimer : nullptr));
}

void GameButtonOrganizer::OnMeSuccess() { SetTimer(); }

void GameButtonOrganizer::OnMeFailure() {
    // The fixed wording stands until a countdown that writes to this text replaces it on its next
    // frame.
    if (machineTimer) machineTimer->SetText(EventCountdown::LIMITED_TIME_ONLY);
}

void GameButtonOrganizer::StartLights(bool limited) {
    if (!IsActiveAndEnabled()) return;
    // Stops a start that is still waiting out its delay, so an earlier choice of limited or normal
    // lights cannot land on top of the new one.
    StopRoutine(lightsRoutine_);
    lightsRoutine_ = StartRoutine(SetFxAnimations(limited));
}

Platform::Routine GameButtonOrganizer::SetFxAnimations(bool limited) {
    std::uniform_real_distribution<float> wait(0.2f, 1.5f);
    // The random delay of 0.2 to 1.5 seconds keeps buttons set up together from lighting in step.
    co_await Platform::Wait::Seconds(wait(Random()));
    // Both bounds are included, so each animation list needs at least two entries. The three
    // lights draw separately and may get different indexes.
    std::uniform_int_distribution<int> pick(0, 1);
    Buttons::Play(neonLight, (limited ? limitedNeonAnimations : neonAnimations)[pick(Random())], true);
    Buttons::Play(marqueeLight, marqueeAnimations[pick(Random())], true);
    Buttons::Play(keyboardLight, keyboardAnimations[pick(Random())], true);
}

void GameButtonOrganizer::AnimateButtonEntry(bool isAnimationBackward) {
    Object().SetActive(true);
    // Showing the button is not enough when a parent is hidden; no routine is started then.
    if (!IsActiveAndEnabled()) return;
    // A second entry replaces the first, so the earlier one cannot carry on with its wait and
    // timer start.
    StopRoutine(entryRoutine_);
    entryRoutine_ = StartRoutine(EntryRoutine(isAnimationBackward));
}

Platform::Routine GameButtonOrganizer::EntryRoutine(bool isAnimationBackward) {
    // Backwards, the going-up clip runs in reverse from a time equal to the from-down clip's
    // length; with a length of 0.5, it runs from 0.5 down to 0.
    if (isAnimationBackward)
        Buttons::PlayClip(clips, Buttons::ICONS_GO_UP_ANIMATION, -Buttons::ANIMATION_SPEED, false,
                          Buttons::ClipLength(clips, Buttons::ICONS_FROM_DOWN_ANIMATION));
    else
        Buttons::PlayClip(clips, Buttons::ICONS_FROM_DOWN_ANIMATION, Buttons::ANIMATION_SPEED, false);
    StartLights(limitedLights_);
    co_await Platform::Wait::EndOfFrame();
    // A button off screen skips this pause, as nobody would see its clip.
    if (Buttons::IsOnScreen(Object())) co_await Platform::Wait::Seconds(0.15f);
    // Set-up left the countdown unstarted if the button was to animate in, so it is started here
    // without asking timerReady.
    SetTimer();
}

void GameButtonOrganizer::AnimateButtonExit(bool isAnimationBackward) {
    Show(glow, false);
    Show(eventGlow, false);
    Show(squareEventGlow, false);
    // Only bookends now showing are told to fade out.
    for (auto* bookend : {leftWing, rightWing, intro, introPanel, ring, ringBG})
        if (bookend && bookend->Object().ActiveInHierarchy()) bookend->TriggerFadeOut();
    // The backward exit is the from-down entry reversed, so it starts at that clip's end and plays
    // towards its beginning.
    if (isAnimationBackward)
        Buttons::PlayClip(clips, Buttons::ICONS_FROM_DOWN_ANIMATION, -Buttons::ANIMATION_SPEED, true);
    else
        Buttons::PlayClip(clips, Buttons::ICONS_GO_UP_ANIMATION, Buttons::ANIMATION_SPEED, false);
}

void GameButtonOrganizer::AnimateSquareButtonExit(bool isAnimationDownwards) {
    AnimateButtonExit(isAnimationDownwards);
    // The column leaves together with the button; without a parent this is the ordinary exit.
    if (parent) parent->AnimateExit(isAnimationDownwards);
}

void GameButtonOrganizer::PlaySelectedAnimation() { Buttons::PlayClip(clips, Buttons::ICONS_PRESSED, 1, false); }

void GameButtonOrganizer::EnableDefaultGraphics(bool isAnimating) {
    Show(icon, true);
    Show(gameName, true);
    Show(neonLight, true);
    Show(keyboardLight, true);
    Show(marqueeLight, true);
    // Undoes the block that the Intro tag puts on presses.
    if (button) button->interactable = true;
    // With an entry still to come the graphics are made ready but the button stays hidden until
    // AnimateButtonEntry shows it.
    Object().SetActive(!isAnimating);
}

} // namespace Morrowgate::KestroCasino
