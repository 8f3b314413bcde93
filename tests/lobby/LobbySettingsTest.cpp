// The settings dialog's log-in through the running lobby controller: the player lands on the
// title's login choice with its buttons, signs in again, and finds the sound as the account
// stored it.
#include "LobbyFixture.h"
#include "server/api/KeyValueStoreAPI.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTemplates.h"

namespace LobbyTests {
namespace {


class LobbySettingsTest : public LobbyFixture {
public:
    LobbySettingsTest() {
        for (auto& entry : SettingsTemplates::Entries()) extraPopupEntries.push_back(entry);
    }
    void SetUp() override {
        SettingsTemplates::Register(engine);
        LobbyFixture::SetUp();
    }
    // Signed in and the per-user data in; the title, which the lobby load would close, goes.
    bool SignedIn(int times) {
        if (!RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") == times && app->IsUserDataLoaded(); })) return false;
        popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        Frames(2);
        return true;
    }
    SettingsDialog* OpenSettings() {
        popups->CreatePopup(DialogName::SETTINGS, {.skipAnim = true});
        Frames(2);
        return dynamic_cast<SettingsDialog*>(Dialog(DialogName::SETTINGS));
    }
};

TEST_F(LobbySettingsTest, LogInFromTheDialogShowsTheLoginChoiceAndTheAccountKeepsItsSound) {
    StartLobby();
    AcceptTerms();
    ASSERT_TRUE(SignedIn(1));
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->soundOnButton->ActiveSelf());
    dialog->OnSoundButton(0);
    ASSERT_TRUE(RunUntil([&] { return !Requests("/setuserdata").empty(); }));
    Frames(10);

    dialog->AttemptLogin();
    dialog->AttemptLogin();
    Frames(2);
    EXPECT_EQ(Dialog(DialogName::SETTINGS), nullptr);
    EXPECT_FALSE(app->UserInfo().has_value()) << "the profile is reset";
    ASSERT_NE(Title(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return ButtonsShown(); })) << "the login choice shows its buttons";
    EXPECT_EQ(Posted("GUEST_AUTH_ATTEMPT"), 1) << "no automatic sign-in after a log-in from the settings";

    Title()->OnGuestButtonClicked();
    ASSERT_TRUE(SignedIn(2));
    EXPECT_EQ(SignInTests::KeyValueStoreAPI::UserDataDict["settings.audio"], "0");
    dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->soundOnButton->ActiveSelf());
    EXPECT_TRUE(dialog->soundOffButton->ActiveSelf()) << "the sound as the account stored it";
}

} // namespace
} // namespace LobbyTests
