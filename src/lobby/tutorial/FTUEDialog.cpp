/*
 * Pages through the tutorial pictures and reports each named step to analytics. A press of Next
 * moves the index, swaps the overlay picture and sends the step; a press after the last picture
 * closes the dialog. Skip closes it from wherever the player is, and both ways out run through
 * Close, which announces the lobby before the base class closes.
 */
#include "lobby/tutorial/FTUEDialog.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "audio/AudioManager.h"
#include "events/app/AllowMarketingEventProcessing.h"
#include "framework/events/EventDispatcher.h"
#include "framework/test/Automation.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;

void FTUEDialog::SendStep(int index) const {
    // Steps past the named ones send nothing.
    if (index < 0 || index >= static_cast<int>(stepNames.size())) return;
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchTutorialEvent(stepNames[index]);
}

void FTUEDialog::OnSceneStart() {
    SendStep(0);
    if (playButton) playButton->Object().SetActive(false);
    if (nextButton) Morrowgate::KestroCasino::Automation::LogButtonPosition(nextButton->Object().Transform(), "FTUENext");
    if (closeButton) Morrowgate::KestroCasino::Automation::LogButtonPosition(closeButton->Object().Transform(), "FTUESkip");
}

void FTUEDialog::OnNextButtonPressed() {
    if (auto* audio = Morrowgate::KestroCasino::AudioManager::Instance())
        audio->PlaySound(Morrowgate::KestroCasino::AudioId::SFX_CLICK);
    const int next = tutorialIndex + 1;
    const int count = static_cast<int>(tutorialSteps.size());
    // With six pictures, the press at index 4 shows picture 5 and the next press gives 6, the
    // count, so the tutorial ends. The index is left on the last picture.
    if (next == count) {
        Close(false);
        if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchAdjustTutorialEvent();
        return;
    }
    // Reached when there are no pictures: the count is 0 and next is 1, so the press does nothing.
    if (next > count) return;
    tutorialIndex = next;
    if (overlayImage) overlayImage->SetSprite(tutorialSteps[next]);
    // The last picture swaps Next and Skip for Play.
    if (next == count - 1) {
        if (nextButton) nextButton->Object().SetActive(false);
        if (closeButton) closeButton->Object().SetActive(false);
        if (playButton) playButton->Object().SetActive(true);
    }
    SendStep(tutorialIndex);
}

void FTUEDialog::OnSkipButtonPressed() {
    if (auto* analytics = BrindelAnalyticsManager::Instance()) {
        analytics->DispatchTutorialEvent("skip");
        analytics->DispatchUIActionEvent("ftue_skip_button", "click", "-");
    }
    Close(false);
}

void FTUEDialog::Close(bool skipAnim) {
    // A dialog closes once; a second close must not announce the lobby again.
    if (IsClosing()) return;
    // Marketing events are let through before the trigger that may use them is sent.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AllowMarketingEventProcessing(true));
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchMarketingTrigger("lobby_ready");
    KBDialog::Close(skipAnim);
}

void TutorialQuitDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex == 0 || buttonIndex == 1) Close(false);
    else LogUnhandledButton(buttonIndex);
}
