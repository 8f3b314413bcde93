/*
 * Fills the settings dialog from the app's state and handles its clicks. OnCreated reads the
 * device, user, saved sound, sign-in type and configuration once, and UpdateView can later redraw
 * what depends on the sign-in. Action buttons arrive as an index and are routed by
 * OnActionButtonClicked, while the sound switch has its own entry. The switch writes its value
 * where SavedSoundOn looks, so the next opening shows the same choice. Missing template parts are
 * skipped throughout.
 */
#include "ui/settings/SettingsDialog.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/CacheClear.h"
#include "app/UserDataKeys.h"
#include "app/config/CasinoConfig.h"
#include "audio/AudioManager.h"
#include "events/audio/SoundChangedEvent.h"
#include "framework/core/AppInfo.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/Clipboard.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/api/KeyValueStoreAPI.h"

using namespace Morrowgate::KestroCasino;
using Ostrel::Logging::OstrelLogger;

namespace {

void Play(AudioId id) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(id);
}

void ReportClick(const char* uiName) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchUIActionEvent(uiName, "click", "-");
}

// Without a manager the build counts as not production, which lengthens the version text and lets
// the Version button work.
bool IsProductionBuild() {
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root && root->Config().IsProductionEnvironment;
}

void SetShown(Platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

void SettingsDialog::OnCreated() {
    KBDialog::OnCreated();
    isOpenSfxEnabled = false;
    SetVersionText();
    // Hidden at first in every build; the Version button toggles it outside production.
    SetShown(developerPanel, false);
    if (deviceModelText) {
        auto device = Platform::DeviceInfo::Current();
        deviceModelText->SetText(MODEL_PREFIX + device.model + OS_PREFIX + device.operatingSystem);
    }
    if (playerIdText) {
        auto* app = App::Instance();
        const auto* user = app && app->UserInfo() ? &*app->UserInfo() : nullptr;
        // Filled without notifying, so listeners do not take it for typing by the player.
        playerIdText->SetTextWithoutNotify(user ? user->ID.value_or("") : "");
        playerIdText->readOnly = true;
    }
    ShowSoundButtons(SavedSoundOn());
    UpdateView(CurrentLobbyLoginType());
    // Stays false unless a configuration with a deletion group is present, so the control is
    // hidden by default. Amazon builds follow their own flag and all others the Android one.
    bool deletionOffered = false;
    if (auto* app = App::Instance(); app && app->CasinoConfig() && app->CasinoConfig()->accountDeletionConfig) {
        const auto& group = *app->CasinoConfig()->accountDeletionConfig;
        deletionOffered = Ostrel::Core::AppInfo::IsAmazonPlatform() ? group.amazonAccountDeletionEnabled
                                                                     : group.androidAccountDeletionEnabled;
    }
    SetShown(accountDeletion, deletionOffered);
}

void SettingsDialog::SetVersionText() {
    if (!versionText) return;
    std::string text = VERSION_PREFIX + Ostrel::Core::AppInfo::Version();
    if (!IsProductionBuild()) text += "." + Ostrel::Core::AppInfo::BuildVersion();
    versionText->SetText(text);
}

// A sign-in type that is neither social nor Guest hides all three panels.
void SettingsDialog::UpdateView(LoginType loginType) {
    SetVersionText();
    const bool social = loginType == LoginType::Facebook || loginType == LoginType::Apple;
    SetShown(socialLogin, social);
    SetShown(rateAppPanel, social);
    SetShown(socialLogout, loginType == LoginType::Guest);
}

bool SettingsDialog::SavedSoundOn() {
    const auto& data = Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict;
    auto entry = data.find(UserDataKeys::AUDIO);
    // A missing entry is passed on as no value, so the sound manager's own reading decides what
    // that means.
    auto soundOn = AudioManager::StoredSoundOn(entry == data.end() ? std::nullopt : std::optional(entry->second));
    if (soundOn) return *soundOn;
    // The sound manager leaves its mute as it was for a value it cannot read: show that mute.
    auto* audio = AudioManager::Instance();
    // With no sound manager to ask, the sound shows as on.
    return !(audio && audio->IsMuted());
}

// Each button stands for the present state, so exactly one of the two is shown.
void SettingsDialog::ShowSoundButtons(bool soundOn) {
    SetShown(soundOnButton, soundOn);
    SetShown(soundOffButton, !soundOn);
}

void SettingsDialog::OnActionButtonClicked(int buttonIndex) {
    switch (static_cast<ActionButtons>(buttonIndex)) {
    case ActionButtons::Copy:
        // Without an id field the clipboard is set to empty text.
        Platform::Sdk::Clipboard::SetText(playerIdText ? playerIdText->GetText() : "");
        break;
    case ActionButtons::Twitter: OnTwitterButtonClicked(); break;
    case ActionButtons::Facebook: OnFacebookButtonClicked(); break;
    case ActionButtons::Instagram: OnInstagramButtonClicked(); break;
    case ActionButtons::Legal: OnLegalButtonClicked(); break;
    case ActionButtons::Support: OnSupportButtonClicked(); break;
    case ActionButtons::Version:
        if (!IsProductionBuild() && developerPanel) developerPanel->SetActive(!developerPanel->ActiveSelf());
        break;
    case ActionButtons::ClearCache: OnClearCacheButtonClicked(); break;
    case ActionButtons::ResponsiblePlay: OnResponsiblePlayClicked(); break;
    case ActionButtons::PrivacyPolicy: OnPrivacyPolicyClicked(); break;
    case ActionButtons::SelfExclusion: OnSelfExclusionClicked(); break;
    case ActionButtons::DeleteAccount: OnDeleteAccountClicked(); break;
    // The cast accepts any number, so an index outside the enum ends up here.
    default: LogUnhandledButton(buttonIndex); break;
    }
}

void SettingsDialog::OnCloseButtonClicked() {
    // Reported before the base class starts closing the dialog.
    ReportClick("options_menu_close");
    KBDialog::OnCloseButtonClicked();
}

void SettingsDialog::OnClearCacheButtonClicked() {
    Play(AudioId::SFX_CLICK);
    if (cacheClear)
        cacheClear->OnClearCacheClicked();
    else
        OstrelLogger::Warning(Object().Name() + " - no clear-cache control");
}

void SettingsDialog::OnSoundButton(int newValue) {
    auto* audio = AudioManager::Instance();
    const bool mute = newValue <= 0;
    if (mute) {
        // The click must come before the mute to be heard; when turning sound on, the order is
        // reversed for the same reason.
        Play(AudioId::SFX_CLICK);
        if (audio) audio->SetMute(true);
    } else {
        if (audio) audio->SetMute(false);
        Play(AudioId::SFX_CLICK);
    }
    // The event carries the mute, the opposite of what ShowSoundButtons takes.
    Ostrel::Events::EventDispatcher::TriggerEvent(SoundChangedEvent(mute));
    ShowSoundButtons(!mute);
    // The number is stored as given, not reduced to 0 or 1: -1 mutes and is saved as "-1".
    const std::string value = std::to_string(newValue);
    if (auto* app = App::Instance()) app->SetUserData(UserDataKeys::AUDIO, value, false);
    // SavedSoundOn reads this dictionary, so it is updated here even when there is no App.
    Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict[UserDataKeys::AUDIO] = value;
}
