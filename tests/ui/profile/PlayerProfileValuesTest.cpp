// What the profile dialog shows of the profile, the loyalty answer and the boosters, and how its
// two pages, its store buttons, its close and its notification switch behave.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "ui/profile/AvatarPageController.h"
#include "ui/profile/PlayerProfileDialog.h"

namespace ProfileTests {
namespace {

using A = PlayerProfileDialog::ActionButtons;

// The device's offset from UTC is passed in as minutes, so the result does not depend on the
// machine that runs the test.
TEST(PlayerProfileTexts, StartedDateReadsEitherInvariantFormAndShowsNothingForTheRest) {
    struct Case {
        std::optional<std::string> createAt;
        int offsetMinutes;
        std::string shown;
    };
    // An offset of 120 moves 23:30 to 01:30 on the next day, and -60 moves 00:30 back to 23:30 on
    // the day before. An offset written in the text is removed first: 09:00+02:00 is 07:00 UTC.
    // The slash form is read month first but shown day first, so 07/04 becomes 04/07. A day that
    // does not exist gives an empty text, and so does the year 9999.
    const Case cases[] = {
        {"2024-03-05T10:20:30.000Z", 0, "Started 05/03/2024"},
        // The day is the device's: late UTC evening is the next day east of Greenwich.
        {"2024-12-31T23:30:00Z", 120, "Started 01/01/2025"},
        {"2024-01-01T00:30:00Z", -60, "Started 31/12/2023"},
        {"2024-07-04T09:00:00+02:00", 0, "Started 04/07/2024"},
        {"07/04/2024 18:05:09", 0, "Started 04/07/2024"},
        {std::nullopt, 0, ""},
        {"", 0, ""},
        {"yesterday", 0, ""},
        {"2024-02-30T00:00:00Z", 0, ""},
        {"9999-01-01T00:00:00Z", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerProfileDialog::StartedText(c.createAt, c.offsetMinutes), c.shown) << c.createAt.value_or("(none)");
}

TEST(PlayerProfileTexts, VipSkinFollowsTheActiveTierByName) {
    struct Case {
        bool active;
        std::optional<std::string> tier;
        const char* skin;
    };
    // The tier is matched without regard to case. An active player whose tier is unknown, empty or
    // missing gets "New", while an inactive one gets "Default" even if a tier is named.
    const Case cases[] = {{true, "bronze", "Bronze"},   {true, "SILVER", "Silver"}, {true, "Gold", "Gold"},
                          {true, "platinum", "Platinum"}, {true, "diamond", "Diamond"}, {true, "ruby", "New"},
                          {true, std::nullopt, "New"},   {true, "", "New"},         {false, "gold", "Default"},
                          {false, std::nullopt, "Default"}};
    for (const auto& c : cases) EXPECT_EQ(PlayerProfileDialog::VipSkin(c.active, c.tier), c.skin) << c.tier.value_or("(none)");
}

TEST(PlayerProfileTexts, BoosterSkinSetsOneDigitPerKindHeld) {
    auto user = [](std::vector<std::optional<std::string>> types) {
        Ostrel::GameHub::GameService::UserAPI::UserInfo info;
        // Creates the list even when no types are given, so user({}) stands for an empty list and
        // a plain UserInfo for none at all. A type of nullopt adds an entry that has no booster
        // inside.
        info.Boosters.emplace();
        for (auto& type : types) {
            Ostrel::GameHub::GameService::UserAPI::UserInfoBooster held;
            if (type) {
                held.booster.emplace();
                held.booster->type = type;
            }
            info.Boosters->push_back(held);
        }
        return info;
    };
    // The digits stand, from left to right, for the piggy bank, the secondary bonus and the XP
    // kind, whatever order they are held in. Holding one kind twice still gives 1, and an entry
    // without a booster is skipped. Unlike the tier, the type must match in case. Unknown kinds
    // alone give "000", but an empty or missing list gives no skin name.
    EXPECT_EQ(PlayerProfileDialog::BoosterSkin(user({"piggy_bank_bonus_contribution", "xp_bonus_percent"})), "101");
    EXPECT_EQ(PlayerProfileDialog::BoosterSkin(user({"secondary_bonus_minus_time"})), "010");
    EXPECT_EQ(PlayerProfileDialog::BoosterSkin(user({"xp_bonus_percent", "xp_bonus_percent", std::nullopt})), "001");
    EXPECT_EQ(PlayerProfileDialog::BoosterSkin(user({"coin_doubler", "XP_BONUS_PERCENT"})), "000");
    EXPECT_EQ(PlayerProfileDialog::BoosterSkin(user({})), std::nullopt);
    EXPECT_EQ(PlayerProfileDialog::BoosterSkin(Ostrel::GameHub::GameService::UserAPI::UserInfo{}), std::nullopt);
}

TEST(PlayerProfileTexts, CounterCountsCharactersNotBytes) {
    EXPECT_EQ(PlayerProfileDialog::CounterText(""), "0/20");
    EXPECT_EQ(PlayerProfileDialog::CounterText("Ace"), "3/20");
    // The text takes 12 bytes but counts as 8 characters, because it contains one two-byte and one
    // four-byte UTF-8 sequence.
    EXPECT_EQ(PlayerProfileDialog::CounterText("J\xC3\xBCrgen \xF0\x9F\x8E\xB0"), "8/20");
}

class PlayerProfileValuesTest : public ProfileFixture {
protected:
    // Separate from Press because the page test also reads the state of buttons it does not tap.
    Platform::UI::Button* ButtonOf(PlayerProfileDialog* dialog, A index) {
        return dialog->actionButtons.at(static_cast<size_t>(index));
    }
    bool Press(PlayerProfileDialog* dialog, A index) {
        return Platform::UI::Input::Tap(ButtonOf(dialog, index)->Object());
    }
};

TEST_F(PlayerProfileValuesTest, ShowsTheProfileLoyaltyAndBoosters) {
    // Set before the dialog opens because the date text depends on it: 23:15 UTC on 30 June plus
    // 60 minutes is 00:15 on 1 July.
    clock.SetLocalOffsetMinutes(60);
    EditProfile([](auto& user) {
        user.Username = "Ann <b>Lee</b>";
        user.Nickname = "Lucky";
        user.CreateAt = "2025-06-30T23:15:00Z";
        user.XpLevel = 42;
        // Too large for 32 bits, so a balance cut down anywhere on the way to the label would
        // show.
        user.Coins = 1234567890123;
        user.Boosters.emplace(2);
        user.Boosters->at(0).booster.emplace();
        user.Boosters->at(0).booster->type = "xp_bonus_percent";
        user.Boosters->at(1).booster.emplace();
        user.Boosters->at(1).booster->type = "piggy_bank_bonus_contribution";
    });
    loyalty.answer.emplace();
    loyalty.answer->loyaltyActive = true;
    loyalty.answer->loyaltyTierName = "Platinum";
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    // The tags in the name must reach the label unchanged, neither removed nor escaped.
    EXPECT_EQ(dialog->nameText->GetText(), "Ann <b>Lee</b>");
    EXPECT_EQ(dialog->dateText->GetText(), "Started 01/07/2025");
    EXPECT_EQ(dialog->idText->GetText(), "UserID: " + playerId);
    EXPECT_EQ(dialog->levelText->GetText(), "Level: 42");
    EXPECT_EQ(dialog->balanceText->GetText(), "1,234,567,890,123");
    EXPECT_EQ(dialog->nicknameInput->GetText(), "Lucky");
    EXPECT_EQ(dialog->nicknameCounter->GetText(), "5/20");
    EXPECT_EQ(dialog->vipOverlay->SkinName(), "Platinum");
    EXPECT_EQ(dialog->boosterOverlay->SkinName(), "101");
    EXPECT_FALSE(dialog->pushNotificationSection->ActiveSelf());
}

TEST_F(PlayerProfileValuesTest, WithoutLoyaltyOrBoostersTheSkinsAreDefaultAndTheTemplates) {
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->vipOverlay->SkinName(), "Default");
    // The two skins differ in case because they come from different places. VipSkin names
    // "Default" for a player who is not active, while BoosterSkin names none without boosters, so
    // the overlay keeps the "default" of its template.
    EXPECT_EQ(dialog->boosterOverlay->SkinName(), "default");
}

TEST_F(PlayerProfileValuesTest, PagesSwitchWhichControlsThePlayerCanUse) {
    EditProfile([](auto& user) { user.Nickname = "Lucky"; });
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    auto mainState = [&] {
        // The order of these entries is the order of the two expected lists below. Edit is only
        // made unusable on the avatar page, while the other three buttons are hidden and shown.
        return std::vector<bool>{dialog->mainPage->ActiveSelf(),
                                 dialog->avatarPage->Object().ActiveSelf(),
                                 ButtonOf(dialog, A::Edit)->interactable,
                                 ButtonOf(dialog, A::EditNickname)->Object().ActiveSelf(),
                                 ButtonOf(dialog, A::Save)->Object().ActiveSelf(),
                                 ButtonOf(dialog, A::Cancel)->Object().ActiveSelf(),
                                 dialog->nicknameCounter->Object().ActiveSelf(),
                                 dialog->nicknameInput->readOnly};
    };
    // Every entry flips between the two pages, so a control left in the state of the other page
    // makes the comparison fail.
    const std::vector<bool> onMain{true, false, true, true, false, false, false, true};
    const std::vector<bool> onAvatars{false, true, false, false, true, true, true, false};
    EXPECT_EQ(mainState(), onMain);
    // The read-only field takes no keys on the main page.
    dialog->nicknameInput->ActivateInputField();
    // Giving the field focus first shows that it is the read-only state that refuses the key.
    EXPECT_FALSE(dialog->nicknameInput->Type("x"));

    ASSERT_TRUE(Press(dialog, A::Edit));
    EXPECT_EQ(mainState(), onAvatars);
    ASSERT_TRUE(Press(dialog, A::Cancel));
    EXPECT_EQ(mainState(), onMain);
    EXPECT_FALSE(dialog->nicknameInput->IsFocused());

    // Edit and Edit Nickname lead to the same page, but this one also puts the focus in the field,
    // so typing works without a further tap.
    ASSERT_TRUE(Press(dialog, A::EditNickname));
    EXPECT_EQ(mainState(), onAvatars);
    EXPECT_TRUE(dialog->nicknameInput->IsFocused());
    ASSERT_TRUE(dialog->nicknameInput->Type("Star"));
    // "Star" is added to "Lucky", 4 characters to 5. Cancel must then undo the text and the
    // counter together.
    EXPECT_EQ(dialog->nicknameCounter->GetText(), "9/20");
    ASSERT_TRUE(Press(dialog, A::Cancel));
    EXPECT_EQ(dialog->nicknameInput->GetText(), "Lucky");
    EXPECT_EQ(dialog->nicknameCounter->GetText(), "5/20");
}

TEST_F(PlayerProfileValuesTest, StoreButtonsOpenTheStoreFromTheProfileAndCloseItAtOnce) {
    struct Case {
        A button;
        bool opensStore;
        int tab;
    };
    // The VIP button closes the profile like the others but opens no store, so its tab value goes
    // unused.
    for (const Case& c : {Case{A::Balance, true, StoreDialogData::DEFAULT_TAB},
                          Case{A::Boosters, true, StoreDialogData::BOOSTER_TAB}, Case{A::VIP, false, 0}}) {
        // Makes the count below belong to this round alone.
        store.opened.clear();
        auto* dialog = OpenProfile();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(Press(dialog, c.button));
        ASSERT_EQ(store.opened.size(), c.opensStore ? 1u : 0u);
        if (c.opensStore) {
            EXPECT_EQ(store.opened[0]->BiSource, "player_profile");
            EXPECT_EQ(store.opened[0]->openTab, c.tab);
        }
        // At once: no fade runs.
        Frames(1);
        EXPECT_EQ(popups->GetActiveDialog(DialogName::PLAYER_PROFILE), nullptr) << static_cast<int>(c.button);
    }
}

TEST_F(PlayerProfileValuesTest, CloseButtonReportsAndClosesWithoutTheFade) {
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Platform::UI::Input::Tap(dialog->closeButton->Object()));
    // A single frame is enough only if the fade is skipped.
    Frames(1);
    EXPECT_EQ(popups->GetActiveDialog(DialogName::PLAYER_PROFILE), nullptr);
    EXPECT_EQ(Reports("ui_action"), (std::vector<std::string>{"ui_action|player_profile_close|click|-"}));
}

TEST_F(PlayerProfileValuesTest, NotificationSwitchSlidesToItsEndAndIgnoresTogglesOnTheWay) {
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    // A reference, so each read below gives the button's position at that moment. The same button
    // is followed on the way there and on the way back.
    auto& off = dialog->notifOffButton->Transform().anchoredPosition;
    const float start = off.x;
    // The checks for a position between the two ends make sense only if off lies below on.
    ASSERT_LT(dialog->offPosition, dialog->onPosition);
    dialog->OnNotifToggle();
    Frames(3);
    EXPECT_GT(off.x, start);
    EXPECT_LT(off.x, dialog->onPosition);
    dialog->OnNotifToggle(); // still moving: ignored
    // If the second toggle had been accepted, the direction would have turned round and this would
    // be false.
    EXPECT_TRUE(dialog->isTogglingOn);
    ASSERT_TRUE(FramesUntil([&] { return !dialog->toggling; }, 120));
    EXPECT_FLOAT_EQ(off.x, dialog->onPosition);
    // The off button does the sliding, and only at the end does the on button take its place. On
    // the way back the off button reappears within the first frame and slides home.
    EXPECT_TRUE(dialog->notifOnButton->ActiveSelf());
    EXPECT_FALSE(dialog->notifOffButton->ActiveSelf());

    dialog->OnNotifToggle();
    Frames(1);
    EXPECT_TRUE(dialog->notifOffButton->ActiveSelf());
    EXPECT_FALSE(dialog->notifOnButton->ActiveSelf());
    ASSERT_TRUE(FramesUntil([&] { return !dialog->toggling; }, 120));
    EXPECT_FLOAT_EQ(off.x, dialog->offPosition);
    EXPECT_FALSE(dialog->isPushDisabled());
}

TEST_F(PlayerProfileValuesTest, WithoutAProfileTheDialogShowsNothingAndSavesNothing) {
    // Must come before the dialog opens, so that it opens with no profile to read.
    app->ResetUserInfo();
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->nameText->GetText(), "");
    EXPECT_EQ(dialog->nicknameCounter->GetText(), "0/20");
    ASSERT_TRUE(Press(dialog, A::EditNickname));
    // The field still takes text without a profile; it is Save that sends nothing. The page goes
    // back to the main one as after any other save.
    ASSERT_TRUE(dialog->nicknameInput->Type("Nobody"));
    ASSERT_TRUE(Press(dialog, A::Save));
    EXPECT_TRUE(dialog->mainPage->ActiveSelf());
    Drain("/me");
    EXPECT_EQ(RequestsTo("/setNickname"), 0);
}

} // namespace
} // namespace ProfileTests
