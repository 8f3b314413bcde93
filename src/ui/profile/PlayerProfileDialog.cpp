/*
 * Fills the profile dialog from the app's user record, switches it between the main page and the
 * editing page, and slides the notification switch. Creation fills the texts and skins, attaches
 * the counter listener and ends on the main page. The edit buttons lead to the editing page, and
 * cancelling puts the profile's values back before it returns. Static functions work out the date,
 * skin and counter texts from their arguments alone. The switch runs as a routine that shares its
 * two flags with the click handler.
 */
#include "ui/profile/PlayerProfileDialog.h"

#include <chrono>
#include <memory>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "audio/AudioManager.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "framework/text/InvariantFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/profile/AvatarOption.h"
#include "ui/profile/AvatarPageController.h"
#include "ui/profile/NicknameText.h"
#include "ui/profile/ProfileLinks.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Ostrel::Logging::OstrelLogger;
using Ostrel::Text::InvariantFormat;

namespace {

// Null without an app or a profile. The pointer leads into the app's own record, so use it at once
// and do not keep it.
const App::UserInfoRecord* Profile() {
    auto* app = App::Instance();
    return app && app->UserInfo() ? &*app->UserInfo() : nullptr;
}

void SetShown(Platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(Platform::UI::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

} // namespace

void PlayerProfileDialog::OnCreated() {
    KBDialog::OnCreated();
    FillValues();
    if (nicknameInput)
        nicknameListener_ = nicknameInput->onValueChanged.Add(
            [this](const std::string& text) { SetText(nicknameCounter, CounterText(text)); });
    // The places of the two buttons in the template are the ends of the slide. They are read here,
    // before MoveSwitch starts to move notifOffButton.
    if (notifOnButton) onPosition = notifOnButton->Transform().anchoredPosition.x;
    if (notifOffButton) offPosition = notifOffButton->Transform().anchoredPosition.x;
    SetShown(pushNotificationSection, false);
    ChangePage(true);
}

void PlayerProfileDialog::OnDestroyed() {
    if (nicknameInput && nicknameListener_) nicknameInput->onValueChanged.Remove(nicknameListener_);
    nicknameListener_ = 0;
    KBDialog::OnDestroyed();
}

void PlayerProfileDialog::FillValues() {
    SetLeftSide();
    const auto* user = Profile();
    if (user) {
        SetText(nameText, user->Username.value_or(""));
        SetText(dateText, StartedText(user->CreateAt, Owner().GetClock().LocalOffsetMinutes()));
        SetText(idText, "UserID: " + user->ID.value_or(""));
        SetText(levelText, "Level: " + std::to_string(user->XpLevel));
        SetText(balanceText, InvariantFormat::N0(user->Coins));
    }
    std::optional<Morrowgate::KestroCasino::LoyaltyControllerLink::LoyaltyResponse> loyalty;
    if (auto* link = Morrowgate::KestroCasino::LoyaltyControllerLink::Current()) loyalty = link->loyaltyResponse();
    // With no loyalty link or no response the tier counts as inactive, which gives the "Default"
    // skin.
    SetSkin(vipOverlay, VipSkin(loyalty && loyalty->loyaltyActive, loyalty ? loyalty->loyaltyTierName : std::nullopt));
    // A profile without boosters leaves the overlay with the skin it has.
    if (user)
        if (auto skin = BoosterSkin(*user)) SetSkin(boosterOverlay, *skin);
}

// Gives the player's local calendar day, day first. An instant of 23:30 UTC on 5 March 2021 with
// an offset of 60 minutes is 00:30 the next day, so the text is "Started 06/03/2021".
std::string PlayerProfileDialog::StartedText(const std::optional<std::string>& createAt, int localOffsetMinutes) {
    if (!createAt) return "";
    const std::chrono::minutes offset(localOffsetMinutes);
    // Either invariant form: the server's round trip, or the general date and time pattern.
    std::optional<std::chrono::local_seconds> wallClock;
    if (auto instant = InvariantFormat::ParseRoundTrip(*createAt, offset)) {
        // The offset is added before the cut to whole days, or times near midnight would show the
        // wrong day. Flooring also rounds instants before 1970 down, where a plain cast would
        // round them up.
        wallClock = std::chrono::local_seconds(
            std::chrono::floor<std::chrono::seconds>(instant->time_since_epoch()) + offset);
    } else {
        // This form is taken as local time already, so no offset is added.
        wallClock = InvariantFormat::ParseGeneralDateTime(*createAt);
    }
    if (!wallClock) return "";
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(*wallClock)};
    if (!date.ok()) return "";
    // Sixteen bytes hold two digits, a slash, two digits, a slash and a year of up to six
    // characters, with the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return std::string("Started ") + text;
}

// The tier is compared without regard to case, so "GOLD" gives "Gold". An active player whose tier
// is missing or not listed gets "New".
std::string PlayerProfileDialog::VipSkin(bool loyaltyActive, const std::optional<std::string>& tierName) {
    if (!loyaltyActive) return "Default";
    const std::string tier = Ostrel::Text::CaseInsensitive::ToLower(tierName.value_or(""));
    if (tier == "bronze") return "Bronze";
    if (tier == "silver") return "Silver";
    if (tier == "gold") return "Gold";
    if (tier == "platinum") return "Platinum";
    if (tier == "diamond") return "Diamond";
    return "New";
}

// The skin name is three digits, one for each name in kNames and in that order. Holding the second
// and third kinds gives "011"; boosters of other types change nothing, so a list of only those
// gives "000".
std::optional<std::string> PlayerProfileDialog::BoosterSkin(const Ostrel::GameHub::GameService::UserAPI::UserInfo& user) {
    static constexpr const char* kNames[] = {"piggy_bank_bonus_contribution", "secondary_bonus_minus_time",
                                             "xp_bonus_percent"};
    if (!user.Boosters || user.Boosters->empty()) return std::nullopt;
    std::string digits = "000";
    for (const auto& held : *user.Boosters) {
        const std::string type = held.booster ? held.booster->type.value_or("") : "";
        for (size_t kind = 0; kind < 3; ++kind)
            if (type == kNames[kind]) digits[kind] = '1';
    }
    return digits;
}

// Counts code points rather than bytes, so "Zoé" gives "3/20" although it takes four bytes.
std::string PlayerProfileDialog::CounterText(const std::string& nickname) {
    return std::to_string(NicknameText::CharacterCount(nickname)) + "/" + std::to_string(NicknameText::kMaxCharacters);
}

void PlayerProfileDialog::SetSkin(Platform::UI::SkeletonAnimation* figure, const std::string& skin) {
    if (!figure) return;
    // Saved before the name is overwritten, because the catch block needs it to go back.
    const std::string previous = figure->initialSkinName;
    figure->initialSkinName = skin;
    try {
        figure->Initialize(true);
    } catch (const std::exception& error) {
        // Skins are template data: a missing one keeps the figure as it was.
        OstrelLogger::Warning(Object().Name() + " - " + error.what());
        figure->initialSkinName = previous;
        figure->Initialize(true);
    }
}

void PlayerProfileDialog::SetLeftSide() {
    const auto* user = Profile();
    const std::string nickname = user ? user->Nickname.value_or("") : "";
    // The change listener is not told of this text, so the next line has to set the counter
    // itself.
    if (nicknameInput) nicknameInput->SetTextWithoutNotify(nickname);
    // Counts what the field really holds after the call, and uses the profile's nickname only when
    // there is no field.
    SetText(nicknameCounter, CounterText(nicknameInput ? nicknameInput->GetText() : nickname));
}

void PlayerProfileDialog::ChangePage(bool toMain) {
    SetShown(mainPage, toMain);
    if (avatarPage) avatarPage->Object().SetActive(!toMain);
    // The button list comes with the template and may be shorter than the enum, so a missing index
    // gives null and that button is skipped.
    auto button = [this](ActionButtons index) -> Platform::UI::Button* {
        const auto i = static_cast<size_t>(index);
        return i < actionButtons.size() ? actionButtons[i] : nullptr;
    };
    // Edit stays visible on both pages and is just disabled while editing, whereas the other three
    // are hidden on the page where they do not apply.
    if (auto* edit = button(ActionButtons::Edit)) edit->interactable = toMain;
    if (auto* editNickname = button(ActionButtons::EditNickname)) editNickname->Object().SetActive(toMain);
    if (auto* save = button(ActionButtons::Save)) save->Object().SetActive(!toMain);
    if (auto* cancel = button(ActionButtons::Cancel)) cancel->Object().SetActive(!toMain);
    if (nicknameInput) {
        // The field can be typed in only on the editing page; going back to the main page also
        // ends an edit in progress.
        nicknameInput->readOnly = toMain;
        if (toMain) nicknameInput->DeactivateInputField();
    }
    if (nicknameCounter) nicknameCounter->Object().SetActive(!toMain);
}

void PlayerProfileDialog::OnActionButtonClicked(int buttonIndex) {
    switch (static_cast<ActionButtons>(buttonIndex)) {
    case ActionButtons::Balance: OpenStoreAndClose(StoreDialogData::DEFAULT_TAB); break;
    case ActionButtons::VIP: Close(true); break;
    case ActionButtons::Boosters: OpenStoreAndClose(StoreDialogData::BOOSTER_TAB); break;
    case ActionButtons::Edit: ChangePage(false); break;
    case ActionButtons::Save: SaveChanges(); break;
    case ActionButtons::Cancel: CancelChanges(); break;
    case ActionButtons::EditNickname:
        // The page change comes first because it clears readOnly, which the field needs before it
        // is activated for typing.
        ChangePage(false);
        if (nicknameInput) nicknameInput->ActivateInputField();
        break;
    default: LogUnhandledButton(buttonIndex); break;
    }
}

void PlayerProfileDialog::OpenStoreAndClose(int openTab) {
    auto data = std::make_shared<StoreDialogData>();
    data->BiSource = BI_SOURCE;
    data->openTab = openTab;
    // The dialog closes whether or not there is a store to open.
    if (auto* store = Morrowgate::KestroCasino::StoreManagerLink::Current())
        store->OpenStore(std::move(data));
    else
        OstrelLogger::Warning(Object().Name() + " - no store to open");
    Close(true);
}

void PlayerProfileDialog::OnCloseButtonClicked() {
    if (auto* analytics = Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchUIActionEvent("player_profile_close", "click", "-");
    KBDialog::OnCloseButtonClicked();
}

// The argument is ignored, so a caller that passes false also gets the immediate close.
void PlayerProfileDialog::Close(bool) { KBDialog::Close(true); }

void PlayerProfileDialog::CancelChanges() {
    SetLeftSide();
    // Selecting currentAvatar again moves the frame back and also restores the preview picture in
    // userAvatar.
    if (avatarPage && avatarPage->currentAvatar) avatarPage->OnSelectAvatar(avatarPage->currentAvatar);
    ChangePage(true);
}

void PlayerProfileDialog::OnNotifToggle() {
    // A click during a slide is ignored, so two routines cannot move the same button. The flag
    // must be set before the routine starts, because its loop runs only while it is true.
    if (toggling) return;
    isTogglingOn = !isTogglingOn;
    toggling = true;
    switchRoutine_ = StartRoutine(MoveSwitch());
}

// Moves notifOffButton a little each frame towards onPosition or offPosition, and clears toggling
// at the end so that the next click is accepted.
Platform::Routine PlayerProfileDialog::MoveSwitch() {
    while (toggling) {
        co_await Platform::Wait::EndOfFrame();
        if (!notifOffButton) {
            // Without the button nothing can slide, and a flag left set would block each later
            // click.
            toggling = false;
            break;
        }
        auto& position = notifOffButton->Transform().anchoredPosition;
        // Scaling by the frame time keeps the speed at 250 units a second at any frame rate: a
        // frame of 0.02 s moves 5 units, and a distance of 50 takes about 0.2 s.
        const float step = TOGGLE_OFFSET * Owner().DeltaTime();
        if (isTogglingOn) {
            if (position.x < onPosition) {
                position.x += step;
                continue;
            }
            // The last step may overshoot, so the position is set to the exact end before the on
            // button takes over.
            position.x = onPosition;
            SetShown(notifOnButton, true);
            SetShown(notifOffButton, false);
        } else {
            // Going off, the buttons swap before the slide, since the off button is the one that
            // moves and was hidden when the switch went on.
            SetShown(notifOffButton, true);
            SetShown(notifOnButton, false);
            if (position.x > offPosition) {
                position.x -= step;
                continue;
            }
            position.x = offPosition;
        }
        toggling = false;
    }
}
