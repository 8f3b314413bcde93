#pragma once
// The player profile dialog (PLAYER_PROFILE): the player's name, level, start date, id, chip
// balance, VIP tier and boosters on its main page; the nickname and the avatar, edited on its
// avatar page and saved with the game-hub user calls. Answers that arrive after the dialog has
// closed, or for another player, are dropped.
//
// Main thread only; server answers arrive on the main thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/ui/Listeners.h"
#include "server/api/UserAPI.h"
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Text;
class Image;
class InputField;
class SkeletonAnimation;
} // namespace Platform::UI

class AvatarPageController;

class PlayerProfileDialog : public KBDialog {
public:
    enum class ActionButtons { Balance = 0, VIP = 1, Boosters = 2, Edit = 3, Save = 4, Cancel = 5, EditNickname = 6 };
    // Compared by name with the profile's booster type texts.
    enum class BoosterType { piggy_bank_bonus_contribution = 0, secondary_bonus_minus_time = 1, xp_bonus_percent = 2 };

    using NicknameResponse = Ostrel::GameHub::GameService::UserAPI::NicknameResponse;
    using AvatarResponse = Ostrel::GameHub::GameService::UserAPI::AvatarResponse;

    static constexpr float TOGGLE_OFFSET = 250.0f;
    static constexpr const char* BI_SOURCE = "player_profile";
    static constexpr const char* ERROR_TITLE = "Error";
    static constexpr const char* DATABASE_ERROR_TITLE = "Database Error";
    static constexpr const char* NICKNAME_FAILED = "Unknown error when updating nickname.\n";
    static constexpr const char* AVATAR_FAILED = "Unknown error when updating player avatar.\n";
    static constexpr const char* NICKNAME_NOT_ALLOWED = "Nickname not allowed, please try again.";

    // Set with the template; any may be missing.
    Platform::UI::Text* nameText = nullptr;
    Platform::UI::Text* levelText = nullptr;
    Platform::UI::Text* dateText = nullptr;
    Platform::UI::Text* idText = nullptr;
    Platform::GameObject* mainPage = nullptr;
    std::vector<Platform::UI::SkeletonAnimation*> mainButtonAnimations;
    Platform::UI::Text* balanceText = nullptr;
    Platform::UI::SkeletonAnimation* vipOverlay = nullptr;
    Platform::UI::SkeletonAnimation* boosterOverlay = nullptr;
    Platform::GameObject* pushNotificationSection = nullptr;
    Platform::GameObject* notifOffButton = nullptr;
    Platform::GameObject* notifOnButton = nullptr;
    Platform::UI::Image* profilePicture = nullptr;
    Platform::UI::InputField* nicknameInput = nullptr;
    Platform::UI::Text* nicknameCounter = nullptr;
    AvatarPageController* avatarPage = nullptr;

    // The notification switch.
    bool toggling = false;
    bool isTogglingOn = false;
    float onPosition = 0;
    float offPosition = 0;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::PLAYER_PROFILE;
    }
    void OnActionButtonClicked(int buttonIndex) override;
    void OnCloseButtonClicked() override;
    // Always at once, without the fade.
    void Close(bool skipAnim) override;

    void ChangePage(bool toMain);
    void OnNotifToggle();
    bool isPushDisabled() const { return false; }
    // Refills the nickname field and its counter from the profile.
    void SetLeftSide();

    // The texts the profile shows, from its values; the date is "" when the creation time does
    // not read as a date.
    static std::string StartedText(const std::optional<std::string>& createAt, int localOffsetMinutes);
    static std::string VipSkin(bool loyaltyActive, const std::optional<std::string>& tierName);
    // Nothing when the profile holds no boosters.
    static std::optional<std::string> BoosterSkin(const Ostrel::GameHub::GameService::UserAPI::UserInfo& user);
    static std::string CounterText(const std::string& nickname);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void FillValues();
    void SetSkin(Platform::UI::SkeletonAnimation* figure, const std::string& skin);
    void OpenStoreAndClose(int openTab);
    void SaveChanges();
    void CancelChanges();
    void SendNickname(const std::string& nickname);
    void SendAvatar(const std::string& address);
    void OnNicknameAnswer(const std::string& sent, const std::optional<NicknameResponse>& answer);
    void OnNicknameFail(const std::string& message);
    void OnAvatarAnswer(const std::string& sent, const std::optional<AvatarResponse>& answer);
    void OnAvatarFail(const std::string& message);
    // Whether an answer for the player the request was sent for still concerns this dialog.
    bool StillConcerns(const std::string& playerId) const;
    void ShowError(const std::string& title, const std::string& body);
    Platform::Routine MoveSwitch();

    Platform::UI::ListenerId nicknameListener_ = 0;
    Platform::RoutineHandle switchRoutine_;
};
