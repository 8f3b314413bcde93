/*
 * Runs the lobby tutorial from its dialog data: Open resets the state and dresses the buttons,
 * Next walks the pages, and every way out passes through OnCloseButtonClicked. The flag
 * didComplete tells that method whether the player finished or skipped, so it has to be set before
 * the call. Missing data or art leaves blank graphics and does not stop the dialog.
 */
#include "lobby/tutorial/LobbyFTUEDialog.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/UserDataKeys.h"
#include "audio/AudioManager.h"
#include "events/lobby/OpenGameListEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/catalogue/LobbyType.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"

using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;

namespace {

constexpr const char* kStart = "ftue_start";
constexpr const char* kEnd = "ftue_end";
constexpr const char* kSkip = "ftue_skip";

void Play(AudioId id) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(id);
}

BrindelAnalyticsManager* Analytics() { return BrindelAnalyticsManager::Instance(); }

} // namespace

int LobbyFTUEDialog::PageCount() const {
    auto* data = GetDialogData();
    return data ? static_cast<int>(data->pages.size()) : 0;
}

// An index outside the pages clears the background, so no picture of an earlier opening stays on
// show.
void LobbyFTUEDialog::ShowPage(int index) {
    auto* data = GetDialogData();
    if (!background) return;
    if (data && index >= 0 && index < static_cast<int>(data->pages.size())) background->SetSprite(data->pages[index]);
    else background->SetSprite(nullptr);
}

// The key picks both skeleton and material. A key that is absent gives a null skeleton and an
// empty material name, and so does a key stored without a material, which value_or turns into the
// empty string.
void LobbyFTUEDialog::DressButton(Platform::UI::SkeletonAnimation* graphic, const std::string& key) {
    auto* data = GetDialogData();
    if (!graphic || !data) return;
    auto skeleton = data->skeletonDataAssets.find(key);
    graphic->skeletonData = skeleton == data->skeletonDataAssets.end() ? nullptr : skeleton->second;
    auto material = data->materials.find(key);
    graphic->material = material == data->materials.end() ? std::string() : material->second.value_or(std::string());
    // Art without the expected skin or animation must not stop the tutorial.
    try {
        graphic->Initialize(true);
    } catch (const std::exception& e) {
        Ostrel::Logging::OstrelLogger::Warning("LobbyFTUEDialog - the " + key + " art is unusable: " + e.what());
    }
}

void LobbyFTUEDialog::Open(bool skipAnim) {
    if (auto* analytics = Analytics()) analytics->DispatchLobbyFTUEEvent(kStart);
    Play(AudioId::SFX_DIALOG_OPEN);
    // The state is reset here because the same dialog object could be opened again after a
    // finished run.
    pageIndex = 0;
    didComplete = false;
    ShowPage(0);
    DressButton(nextButton, "nextButton");
    DressButton(skipButton, "skipButton");
    DressButton(slotsButton, "slotsButton");
    if (slotsButton) slotsButton->Object().SetActive(false);
    // The open sound is played above; the base must not play it a second time.
    isOpenSfxEnabled = false;
    KBDialog::Open(skipAnim);
}

void LobbyFTUEDialog::SendCompleted() {
    if (auto* analytics = Analytics()) {
        analytics->DispatchAdjustTutorialEvent();
        analytics->DispatchLobbyFTUEEvent(kEnd);
    }
}

void LobbyFTUEDialog::OnNextButtonClicked() {
    if (IsClosing()) return;
    // With three pages, two presses lead to index 2 and show Slots; the third finds 2 >= 2 and
    // completes. With one page or none the first press completes, and Slots is never shown.
    if (pageIndex >= PageCount() - 1) {
        SendCompleted();
        didComplete = true;
        OnCloseButtonClicked();
        return;
    }
    ShowPage(pageIndex + 1);
    pageIndex += 1;
    if (pageIndex == PageCount() - 1 && slotsButton) slotsButton->Object().SetActive(true);
}

void LobbyFTUEDialog::OnSlotsButtonClicked() {
    if (IsClosing()) return;
    // Set before closing, otherwise the close would be reported as a skip.
    didComplete = true;
    OnCloseButtonClicked();
    auto* catalogue = GameDataManager::Instance();
    // Without a catalogue or a slots list no game list is opened, but the tutorial still counts as
    // completed.
    if (auto id = catalogue ? catalogue->GetGameListIDByType(CommonValues::LobbyType::slots) : std::nullopt)
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::OpenGameListEvent(*id));
    SendCompleted();
}

// A second tap while the fade-out runs would send the skip and store the key twice.
void LobbyFTUEDialog::OnCloseButtonClicked() {
    if (IsClosing()) return;
    // The skip event carries the zero-based page index.
    if (!didComplete)
        if (auto* analytics = Analytics()) analytics->DispatchLobbyFTUEEvent(kSkip, pageIndex);
    Play(AudioId::SFX_CLICK);
    Close(false);
    if (auto* app = Morrowgate::KestroCasino::App::Instance())
        app->SetUserData(Morrowgate::KestroCasino::UserDataKeys::TUTORIAL, "true", false);
    else Ostrel::Logging::OstrelLogger::Error("LobbyFTUEDialog - no application object to store the tutorial's end");
}
