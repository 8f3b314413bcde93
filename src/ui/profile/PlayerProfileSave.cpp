// The profile dialog's saves: the nickname and avatar calls and their answers.
#include <map>
#include <memory>

#include "app/App.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/InputField.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/profile/AvatarOption.h"
#include "ui/profile/AvatarPageController.h"
#include "ui/profile/NicknameText.h"
#include "ui/profile/PlayerProfileDialog.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Ostrel::Logging::OstrelLogger;
using UserAPI = Ostrel::GameHub::GameService::UserAPI;

namespace {

// Holds bare pointers, so a text named in a row must outlive the table, as string literals do.
struct ErrorTexts {
    const char* title;
    const char* body;
};

// The nickname refusals the server names; 0 is success and every other code a failure.
const std::map<int32_t, ErrorTexts>& NicknameRefusals() {
    // Built on the first call and shared by later ones. A code without a row, such as 40, is not
    // treated as a refusal: OnNicknameAnswer then reports it by number.
    static const std::map<int32_t, ErrorTexts> refusals = {
        {31, {PlayerProfileDialog::ERROR_TITLE, "Nickname cannot be empty, please try again."}},
        {32, {PlayerProfileDialog::ERROR_TITLE, "Invalid hash"}},
        {33, {PlayerProfileDialog::ERROR_TITLE, "You have already set your nickname."}},
        {34, {PlayerProfileDialog::ERROR_TITLE, "Unable to check for profanity, please try again."}},
        {35, {PlayerProfileDialog::ERROR_TITLE, PlayerProfileDialog::NICKNAME_NOT_ALLOWED}},
        {51, {PlayerProfileDialog::DATABASE_ERROR_TITLE, "Could not save your nickname, please try again."}},
        {52, {PlayerProfileDialog::DATABASE_ERROR_TITLE, "Could not save your nickname, please try again."}},
    };
    return refusals;
}

std::string CodeText(int32_t errorCode) { return "error code " + std::to_string(errorCode); }

} // namespace

// Compares the dialog's choices with the account's record and sends just what differs. With
// "Lucky7" both stored and typed, no nickname call is made. The nickname and avatar calls are
// independent: one can fail while the other succeeds.
void PlayerProfileDialog::SaveChanges() {
    auto* app = App::Instance();
    const auto* user = app && app->UserInfo() ? &*app->UserInfo() : nullptr;
    if (user) {
        // Without an input field the stored nickname stands in, so the comparison below finds no
        // change and nothing is sent.
        const std::string nickname = nicknameInput ? nicknameInput->GetText() : user->Nickname.value_or("");
        if (nickname != user->Nickname.value_or("")) SendNickname(nickname);
        AvatarOption* selected = avatarPage ? avatarPage->selectedAvatar : nullptr;
        if (selected && selected->savedUrl != user->AvatarUrl.value_or("")) SendAvatar(selected->savedUrl);
    }
    // Runs on every path, even with no user or no change, and does not wait for the server's
    // answers.
    ChangePage(true);
}

// Gate for late answers, called before each handler. The dialog must still be open and the account
// must be the one that sent the request: an answer for id "17" is dropped once the user is "18". A
// missing id counts as "". A true result also means a user record exists, which the answer
// handlers rely on when they dereference it.
bool PlayerProfileDialog::StillConcerns(const std::string& playerId) const {
    if (IsClosing() || IsDestroying()) return false;
    auto* app = App::Instance();
    return app && app->UserInfo() && app->UserInfo()->ID.value_or("") == playerId;
}

void PlayerProfileDialog::ShowError(const std::string& title, const std::string& body) {
    auto* popups = PopupManager::Instance();
    if (!popups) {
        // Only the title reaches the log; the body is dropped.
        OstrelLogger::Error(Object().Name() + " - no popup manager for the error: " + title);
        return;
    }
    auto data = std::make_shared<ErrorGenericDialogData>(body);
    data->Title = title;
    popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = data});
}

void PlayerProfileDialog::SendNickname(const std::string& nickname) {
    // Typed text goes to the server only in the form a nickname can take.
    if (!NicknameText::IsSendable(nickname)) {
        ShowError(ERROR_TITLE, NICKNAME_NOT_ALLOWED);
        SetLeftSide();
        return;
    }
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    // With no service the save ends here without a popup. Getting past this line also proves that
    // app is not null.
    if (!service) return;
    UserAPI::NicknameRequest request;
    request.hash = app->AuthHash();
    request.nickname = nickname;
    // The id is taken now, since the account may change before the answer comes. UserInfo() must
    // hold a record, which SaveChanges has checked.
    const std::string playerId = app->UserInfo()->ID.value_or("");
    // The dialog can be destroyed while the request runs, so the callbacks hold a weak reference
    // and copies of the values instead of this.
    Platform::Weak<PlayerProfileDialog> self(this);
    service->User->UpdateNickname(
        request,
        [self, playerId, nickname](const auto&, const std::optional<NicknameResponse>& answer) {
            if (auto* dialog = self.Get(); dialog && dialog->StillConcerns(playerId))
                dialog->OnNicknameAnswer(nickname, answer);
        },
        [self, playerId](const auto&, const std::string& message) {
            if (auto* dialog = self.Get(); dialog && dialog->StillConcerns(playerId)) dialog->OnNicknameFail(message);
        });
}

// Sorts the answer four ways: none at all, a listed refusal, another non-zero code, or success.
// For example, 33 shows its own text, 40 goes to OnNicknameFail as "error code 40", and 0 updates
// the account.
void PlayerProfileDialog::OnNicknameAnswer(const std::string& sent, const std::optional<NicknameResponse>& answer) {
    if (!answer) {
        OnNicknameFail("no answer");
        return;
    }
    if (auto refusal = NicknameRefusals().find(answer->errorCode); refusal != NicknameRefusals().end()) {
        ShowError(refusal->second.title, refusal->second.body);
    } else if (answer->errorCode != 0) {
        OnNicknameFail(CodeText(answer->errorCode));
        // Returns early because OnNicknameFail has already called SetLeftSide.
        return;
    } else {
        // Copies the current record and changes one field, so an avatar stored by the parallel
        // save meanwhile is kept. The name stored is the one sent, not what the field holds now.
        App::UserInfoRecord updated = *App::Instance()->UserInfo();
        updated.Nickname = sent;
        App::Instance()->SetUserInfo(std::move(updated));
    }
    SetLeftSide();
}

void PlayerProfileDialog::OnNicknameFail(const std::string& message) {
    SetLeftSide();
    ShowError(ERROR_TITLE, NICKNAME_FAILED + message);
}

// Follows the same pattern as SendNickname, but without a check of the value before sending.
void PlayerProfileDialog::SendAvatar(const std::string& address) {
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (!service) return;
    UserAPI::AvatarRequest request;
    request.hash = app->AuthHash();
    request.avatarUrl = address;
    const std::string playerId = app->UserInfo()->ID.value_or("");
    Platform::Weak<PlayerProfileDialog> self(this);
    service->User->UpdateAvatar(
        request,
        [self, playerId, address](const auto&, const std::optional<AvatarResponse>& answer) {
            if (auto* dialog = self.Get(); dialog && dialog->StillConcerns(playerId))
                dialog->OnAvatarAnswer(address, answer);
        },
        [self, playerId](const auto&, const std::string& message) {
            if (auto* dialog = self.Get(); dialog && dialog->StillConcerns(playerId)) dialog->OnAvatarFail(message);
        });
}

// Has no table of refusals: any non-zero code goes to OnAvatarFail by number.
void PlayerProfileDialog::OnAvatarAnswer(const std::string& sent, const std::optional<AvatarResponse>& answer) {
    if (!answer) {
        OnAvatarFail("no answer");
        return;
    }
    if (answer->errorCode != 0) {
        OnAvatarFail(CodeText(answer->errorCode));
        return;
    }
    App::UserInfoRecord updated = *App::Instance()->UserInfo();
    updated.AvatarUrl = sent;
    App::Instance()->SetUserInfo(std::move(updated));
    // The account is already updated at this point, so a missing avatar page only skips the
    // marking of the current option.
    if (!avatarPage) return;
    // The account's own option is preferred over a brand option with the same address.
    AvatarOption* saved = avatarPage->AccountOption() && avatarPage->AccountOption()->savedUrl == sent
                              ? avatarPage->AccountOption()
                              : nullptr;
    // The first match wins, because saved is set only while null: if the options at 2 and 5 share
    // the address, 2 is taken. With no match currentAvatar stays as it was.
    for (AvatarOption* option : avatarPage->avatarOptions)
        if (!saved && option->savedUrl == sent) saved = option;
    if (saved) avatarPage->currentAvatar = saved;
}

void PlayerProfileDialog::OnAvatarFail(const std::string& message) { ShowError(ERROR_TITLE, AVATAR_FAILED + message); }
