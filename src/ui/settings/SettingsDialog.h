#pragma once
// The settings dialog (SETTINGS), opened from the lobby's settings button: version, device and
// the player's id with a copy button, the sound switch (stored per user as "settings.audio"),
// log-in or log-out by how the player signed in, the support, legal, privacy, responsible-play,
// self-exclusion and account-deletion pages and the brand's social pages in the system browser,
// the clear-cache control and, outside production builds, the developer panel. It can also
// start the customer-support service's help centre, though no control does.
//
// Every page opens after a short input pause, and only when its address is absolute https: the
// addresses come from the server's configuration and the configuration asset.
//
// Main thread only; the browser openings are routines on the dialog.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Weak.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/settings/LobbyLoginType.h"

namespace Platform::UI {
class Text;
class InputField;
class Button;
} // namespace Platform::UI
namespace Platform::Sdk {
class HelpCentre;
}
namespace Morrowgate::KestroCasino {
class CacheClear;
}

class SettingsDialog : public KBDialog {
public:
    enum class ActionButtons {
        Copy = 0,
        Twitter = 1,
        Facebook = 2,
        Instagram = 3,
        Legal = 4,
        Support = 5,
        Version = 6,
        ClearCache = 7,
        ResponsiblePlay = 8,
        PrivacyPolicy = 9,
        SelfExclusion = 10,
        DeleteAccount = 11,
    };
    using LoginType = Morrowgate::KestroCasino::LoginType;

    static constexpr float INPUT_PAUSE_SECONDS = 0.3f;
    static constexpr const char* MODEL_PREFIX = "Model#: ";
    static constexpr const char* OS_PREFIX = "\nOS: ";
    static constexpr const char* VERSION_PREFIX = "ver:";

    // Set with the template; any may be missing.
    Platform::UI::Text* versionText = nullptr;
    Platform::UI::Text* deviceModelText = nullptr;
    Platform::UI::Text* userNameText = nullptr;
    Platform::GameObject* socialLogin = nullptr;
    Platform::GameObject* socialLogout = nullptr;
    Platform::GameObject* soundOnButton = nullptr;
    Platform::GameObject* soundOffButton = nullptr;
    Platform::GameObject* rateAppPanel = nullptr;
    Platform::GameObject* developerPanel = nullptr;
    Platform::GameObject* clearCachePanel = nullptr;
    Platform::GameObject* mobileBackground = nullptr;
    Platform::GameObject* webBackground = nullptr;
    Platform::GameObject* socialButtonGroup = nullptr;
    Morrowgate::KestroCasino::CacheClear* cacheClear = nullptr;
    Platform::GameObject* buttonLayout = nullptr;
    Platform::UI::InputField* playerIdText = nullptr;
    Platform::UI::Button* copyButton = nullptr;
    // The customer-support service's help centre: its template, and the component made from it
    // by the help-centre start.
    std::string helpCentreTemplate;
    Platform::Weak<Platform::Sdk::HelpCentre> helpCentre;
    Platform::GameObject* accountDeletion = nullptr;
    // The brand's page on the social network, for the page-like check.
    const std::string facebookPageId = "kestrocasino";
    bool pageLiked = false;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::SETTINGS;
    }
    void OnActionButtonClicked(int buttonIndex) override;
    void OnCloseButtonClicked() override;
    // Stops the help-centre start first: a closing dialog sends the player nowhere.
    void Close(bool skipAnim) override;

    void UpdateView(LoginType loginType);
    // The player's stored "settings.audio" as the sound manager reads it; for a value it cannot
    // read, the sound manager's own mute.
    static bool SavedSoundOn();

    void OnTwitterButtonClicked();
    void OnFacebookButtonClicked();
    void OnInstagramButtonClicked();
    void OnLegalButtonClicked();
    void OnSupportButtonClicked();
    void OnClearCacheButtonClicked();
    void OnResponsiblePlayClicked();
    void OnPrivacyPolicyClicked();
    void OnSelfExclusionClicked();
    void OnDeleteAccountClicked();
    void OnLikeButtonClicked();
    void OnCommunityButtonClicked();
    void OnRateButtonClicked();

    void AttemptLogin();
    void AttemptLogout();
    // 0 or less: sound off; above 0: sound on.
    void OnSoundButton(int newValue);

    // The support page with the player's id, name and tier in its query; a web build opens
    // nothing.
    void MakeSupportRequest(bool isWebBuild);
    void MakeAccountDeleteRequest();
    // Asks the social graph whether the player likes the brand's page; the answer is reported.
    void AskGraphApiIfPageIsLiked();
    // Makes the help centre from its template (in place of one made earlier) and checks its
    // initialisation once per frame: a failure falls back to the support request, a success
    // ends the check. Nothing in the app calls it; the support button opens the support page.
    Platform::RoutineHandle StartHelpCentre();
    bool HelpCentreStarting() const { return helpCentreStart_.IsRunning(); }
    // True: the help centre's view, or the support request when the help centre has not
    // initialised; false: the support request.
    void OpenSupport(bool useHelpCentre);

    // The address with its query, as the browser gets it; "" when the page has no address.
    static std::string SupportRequestAddress();
    // The player's id, name and tier, the support request's query pairs in order.
    static std::vector<std::pair<std::string, std::string>> SupportRequestFields();
    static std::string AccountDeleteRequestAddress();
    // Absolute https with a host; anything else is refused (and logged without its query).
    static bool IsOpenableAddress(const std::string& address);

protected:
    void OnCreated() override;

private:
    void SetVersionText();
    void ShowSoundButtons(bool soundOn);
    // Click sound, the report (when named), then the page after the input pause.
    void OpenPage(const std::string& address, const char* uiAction);
    Platform::Routine OpenAfterInputPause(std::string address);
    Platform::Routine WatchHelpCentre();
    void ReloadAsNewUser();

    Platform::RoutineHandle helpCentreStart_;
    // Set while a social log-out waits for the network.
    bool socialLogoutRunning_ = false;
};
