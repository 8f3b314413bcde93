// The profile dialog's saves against the game-hub simulator: what the server receives, each
// answer of the nickname and avatar calls, the faults of the way, and answers that come late.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "app/FacebookHandler.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/profile/AvatarOption.h"
#include "ui/profile/AvatarPageController.h"
#include "ui/profile/PlayerProfileDialog.h"

namespace ProfileTests {
namespace {

using A = PlayerProfileDialog::ActionButtons;
using TestSupport::SimulatorAnswer;
using Platform::UI::Sprite;

class PlayerProfileSaveTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Each test starts from a known nickname, so a refused save can be checked by seeing
        // "Lucky" again in the profile and in the field.
        EditProfile([](auto& user) { user.Nickname = "Lucky"; });
    }
    // The enumerator's value is the button's index in actionButtons, so the two orders must agree.
    // The result is false when the tap does not take, for example on a button that is not
    // interactable, which is why callers check it.
    bool Press(PlayerProfileDialog* dialog, A index) {
        return Platform::UI::Input::Tap(dialog->actionButtons.at(static_cast<size_t>(index))->Object());
    }
    // Opens the dialog, types a new nickname on the avatar page and saves.
    PlayerProfileDialog* SaveNickname(const std::string& nickname) {
        // Returns while the call is still on its way, so callers wait with RunUntil or Drain
        // before they look at the outcome. A null result means that the dialog did not open.
        auto* dialog = OpenProfile();
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        EXPECT_TRUE(Press(dialog, A::EditNickname));
        while (!dialog->nicknameInput->GetText().empty()) dialog->nicknameInput->Backspace();
        // Type adds to the text already there. Without the Backspace loop above, "Star Player"
        // typed over "Lucky" would be sent as one joined name.
        dialog->nicknameInput->Type(nickname);
        EXPECT_TRUE(Press(dialog, A::Save));
        return dialog;
    }
    std::string Nickname() const { return app->UserInfo()->Nickname.value_or(""); }
    // Entry i pairs the address ending in i.png with its own sprite, so a test can tell from
    // either one which option it sees. Call it before opening the dialog, whose avatar page builds
    // its options from this table.
    void UseAvatarTable(int count) {
        avatars.table.clear();
        for (int i = 0; i < count; ++i)
            avatars.table.emplace_back("https://cdn.test/avatars/" + std::to_string(i) + ".png",
                                       Sprite::Create("avatar_" + std::to_string(i), 72, 72));
    }
};

TEST_F(PlayerProfileSaveTest, ANewNicknameReachesTheServerAndTheProfile) {
    auto* dialog = SaveNickname("Star Player");
    ASSERT_NE(dialog, nullptr);
    // The main page is back at once; the answer comes later.
    EXPECT_TRUE(dialog->mainPage->ActiveSelf());
    // Success opens no dialog that could be waited for, so the wait watches the local profile,
    // which changes only once the answer has been handled.
    ASSERT_TRUE(RunUntil([&] { return Nickname() == "Star Player"; }));
    EXPECT_EQ(PlayerOnServer()["nickname"], "Star Player");
    EXPECT_EQ(dialog->nicknameInput->GetText(), "Star Player");
    // "Star Player" has 11 characters, counting the space.
    EXPECT_EQ(dialog->nicknameCounter->GetText(), "11/20");
    EXPECT_EQ(ErrorShown(), "");
    const auto requests = admin->Requests();
    const auto sent = std::find_if(requests.begin(), requests.end(), [](auto& r) { return r.path == "/setNickname"; });
    ASSERT_NE(sent, requests.end());
    auto body = nlohmann::json::parse(sent->body);
    EXPECT_EQ(body["hash"], app->AuthHash());
    EXPECT_EQ(body["nickname"], "Star Player");
}

TEST_F(PlayerProfileSaveTest, SaveWithNothingChangedSendsNothing) {
    UseAvatarTable(2);
    // Makes option 1 both selected and current. With an address that is not in the table, the page
    // would preselect option 0 with none current, and Save would then send that choice even though
    // the player had picked nothing.
    EditProfile([](auto& user) { user.AvatarUrl = "https://cdn.test/avatars/1.png"; });
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Press(dialog, A::Edit));
    ASSERT_TRUE(Press(dialog, A::Save));
    EXPECT_TRUE(dialog->mainPage->ActiveSelf());
    Drain("/me");
    EXPECT_EQ(RequestsTo("/setNickname"), 0);
    EXPECT_EQ(RequestsTo("/setAvatar"), 0);
}

// The nickname call's answers, from the server's own checks and injected ones.
TEST_F(PlayerProfileSaveTest, NicknameAnswersByErrorCode) {
    struct Case {
        const char* typed;
        std::optional<int> injectedCode; // none: the simulator's own answer
        const char* error;               // "" for success
    };
    // The first three rows get the simulator's own answer and the others an injected code. Codes
    // 51 and 52 share one text and also change the title, the part before the bar. The injected
    // message "refused" appears in none of the expected texts, so the player sees the client's own
    // wording.
    const Case cases[] = {
        {"Ace Of Spades", std::nullopt, ""},
        {"   ", std::nullopt, "Error|Nickname cannot be empty, please try again."},
        {"Acebadword", std::nullopt, "Error|Nickname not allowed, please try again."},
        {"Ace2", 32, "Error|Invalid hash"},
        {"Ace3", 33, "Error|You have already set your nickname."},
        {"Ace4", 34, "Error|Unable to check for profanity, please try again."},
        {"Ace5", 51, "Database Error|Could not save your nickname, please try again."},
        {"Ace6", 52, "Database Error|Could not save your nickname, please try again."},
        // A code the client does not know is no success.
        {"Ace7", 7, "Error|Unknown error when updating nickname.\nerror code 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the old nickname back, because the successful first round leaves "Ace Of Spades" in
        // the profile.
        EditProfile([](auto& user) { user.Nickname = "Lucky"; });
        if (c.injectedCode)
            admin->Route("POST", "/setNickname",
                         SimulatorAnswer::Json({{"errorCode", *c.injectedCode}, {"message", "refused"}}));
        auto* dialog = SaveNickname(c.typed);
        ASSERT_NE(dialog, nullptr);
        // An empty error text marks the success row. The profile, the field and the counter must
        // all agree on this one value: the typed name after a success, the old one after any
        // refusal.
        const std::string expected = *c.error ? "Lucky" : c.typed;
        if (*c.error) {
            // A refusal leaves the profile unchanged, so there is only the error dialog to wait
            // for; a success is seen by the new nickname instead.
            ASSERT_TRUE(RunUntil([&] { return !ErrorShown().empty(); }));
            EXPECT_EQ(ErrorShown(), c.error);
        } else {
            ASSERT_TRUE(RunUntil([&] { return Nickname() == expected; }));
        }
        EXPECT_EQ(Nickname(), expected);
        EXPECT_EQ(dialog->nicknameInput->GetText(), expected);
        EXPECT_EQ(dialog->nicknameCounter->GetText(), PlayerProfileDialog::CounterText(expected));
        CloseError();
        // Closes the profile dialog too and lets two frames pass, so the next round opens a new
        // one.
        popups->CloseAllActiveDialogs(true);
        Frames(2);
        admin->Reset();
    }
}

TEST_F(PlayerProfileSaveTest, NicknameCallFailuresShowTheFailureAndRestoreTheField) {
    // Several rows look like a success at first sight: two carry errorCode 0 but arrive cut short
    // or not at all, and one has the text "0" where a number belongs. The last is balanced JSON
    // nested 5000 levels deep, which a parser that calls itself for each level would have to
    // survive.
    const std::pair<const char*, SimulatorAnswer> faults[] = {
        {"refused", SimulatorAnswer::Json({{"msg", "Invalid session"}}, 401)},
        {"server error", SimulatorAnswer::Text("oops", 500)},
        {"not JSON", SimulatorAnswer::Text("<html>busy</html>")},
        {"cut short", SimulatorAnswer::Json({{"errorCode", 0}}).Fault("truncate")},
        {"closed", SimulatorAnswer::Json({{"errorCode", 0}}).Fault("drop")},
        {"slow, then refused", SimulatorAnswer::Text("", 503).DelayMs(300)},
        {"code of the wrong type", SimulatorAnswer::Json({{"errorCode", "0"}, {"message", "ok"}})},
        {"deeply nested", SimulatorAnswer::Text(std::string(5000, '[') + std::string(5000, ']'))},
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        admin->Route("POST", "/setNickname", fault);
        auto* dialog = SaveNickname("Brand New");
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !ErrorShown().empty(); }));
        // Only the fixed first line is compared, because the detail after the line break differs
        // from one fault to the next.
        EXPECT_EQ(ErrorShown().rfind("Error|Unknown error when updating nickname.\n", 0), 0u) << ErrorShown();
        EXPECT_EQ(Nickname(), "Lucky");
        EXPECT_EQ(dialog->nicknameInput->GetText(), "Lucky");
        CloseError();
        popups->CloseAllActiveDialogs(true);
        Frames(2);
        admin->Reset();
    }
}

TEST_F(PlayerProfileSaveTest, NicknamesWithControlCharactersNeverLeaveTheClient) {
    auto* dialog = SaveNickname("Ace\x01\nBold");
    ASSERT_NE(dialog, nullptr);
    // The error is there straight after Save, with no wait for an answer, because the client
    // refuses the text itself. The field falls back to the old nickname just as it does after a
    // refusal by the server.
    EXPECT_EQ(ErrorShown(), "Error|Nickname not allowed, please try again.");
    EXPECT_EQ(dialog->nicknameInput->GetText(), "Lucky");
    Drain("/me");
    EXPECT_EQ(RequestsTo("/setNickname"), 0);
}

TEST_F(PlayerProfileSaveTest, AnswersAfterTheDialogClosedAreDropped) {
    // The two late answers cover both kinds of effect: this one would open a database error, and
    // the avatar's success below would change the profile. After the close neither may happen.
    admin->Route("POST", "/setNickname",
                 SimulatorAnswer::Json({{"errorCode", 52}, {"message", "db"}}).DelayMs(100));
    admin->Route("POST", "/setAvatar", SimulatorAnswer::Json({{"errorCode", 0}}).DelayMs(100));
    UseAvatarTable(3);
    auto* dialog = SaveNickname("Later");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Press(dialog, A::Edit));
    // Option 2 differs from the preselected option 0, so the second Save has an avatar to send
    // while the nickname call is still waiting for its answer.
    dialog->avatarPage->avatarOptions[2]->OnSelected();
    ASSERT_TRUE(Press(dialog, A::Save));
    ASSERT_TRUE(Platform::UI::Input::Tap(dialog->closeButton->Object()));
    Drain("/setAvatar");
    Drain("/setNickname");
    EXPECT_EQ(ErrorShown(), "");
    EXPECT_EQ(Nickname(), "Lucky");
    EXPECT_EQ(app->UserInfo()->AvatarUrl.value_or(""), "");
}

TEST_F(PlayerProfileSaveTest, AnAnswerForAnotherPlayerIsDropped) {
    admin->Route("POST", "/setNickname", SimulatorAnswer::Json({{"errorCode", 0}}).DelayMs(100));
    auto* dialog = SaveNickname("Mine");
    ASSERT_NE(dialog, nullptr);
    // The dialog stays open here, unlike in the test above; what changes is the player behind it.
    // The success for "Mine" belongs to the earlier player and must not overwrite the nickname
    // "Other".
    App::UserInfoRecord other;
    other.ID = "someone-else";
    other.Nickname = "Other";
    app->SetUserInfo(other);
    Drain("/setNickname");
    EXPECT_EQ(Nickname(), "Other");
}

TEST_F(PlayerProfileSaveTest, AvatarPageBuildsRowsOfThreeAndSelectsWhatTheServerHolds) {
    struct Case {
        // Used as the number of avatars in the table.
        int brand;
        std::string profileAvatar;
        float height;
        int selected; // -1: none
        int current;  // -1: none
    };
    // Each started row of three adds 80 to the height: 8 avatars need 3 rows and give 240, 4 need
    // 2 and give 160, and an empty table gives 0. An address found in the table is both selected
    // and current. One that is missing or unknown selects option 0 but leaves none current, and
    // with no options there is nothing to select.
    const Case cases[] = {
        {8, "https://cdn.test/avatars/4.png", 240, 4, 4},
        {3, "", 80, 0, -1},
        {4, "https://elsewhere.test/a.png", 160, 0, -1},
        {0, "https://cdn.test/avatars/0.png", 0, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brand);
        UseAvatarTable(c.brand);
        EditProfile([&](auto& user) { user.AvatarUrl = c.profileAvatar; });
        auto* dialog = OpenProfile();
        ASSERT_NE(dialog, nullptr);
        auto* page = dialog->avatarPage;
        ASSERT_EQ(page->avatarOptions.size(), static_cast<size_t>(c.brand));
        EXPECT_FLOAT_EQ(page->scrollContent->Transform().sizeDelta.y, c.height);
        // Turns an option into its position so that it can be compared with the table above; null
        // or an option outside the list gives -1.
        auto indexOf = [&](AvatarOption* option) {
            for (size_t i = 0; i < page->avatarOptions.size(); ++i)
                if (page->avatarOptions[i] == option) return static_cast<int>(i);
            return -1;
        };
        EXPECT_EQ(indexOf(page->selectedAvatar), c.selected);
        EXPECT_EQ(indexOf(page->currentAvatar), c.current);
        // The options keep the order of the table, and only the selected one wears the highlighted
        // frame.
        for (size_t i = 0; i < page->avatarOptions.size(); ++i) {
            auto* option = page->avatarOptions[i];
            EXPECT_EQ(option->savedUrl, avatars.table[i].first);
            EXPECT_EQ(option->avatarImage->GetSprite(), avatars.table[i].second);
            EXPECT_EQ(option->frameImage->SpriteName(),
                      static_cast<int>(i) == c.selected ? "avatar_frame_selected" : "avatar_frame");
        }
        // No social-network avatar: its section is hidden.
        EXPECT_FALSE(page->accountAvatarGroup->ActiveInHierarchy());
        popups->CloseAllActiveDialogs(true);
        Frames(2);
    }
}

TEST_F(PlayerProfileSaveTest, PickingAnAvatarSavesItAndMakesItCurrent) {
    UseAvatarTable(4);
    EditProfile([](auto& user) { user.AvatarUrl = "https://cdn.test/avatars/1.png"; });
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    auto* page = dialog->avatarPage;
    ASSERT_TRUE(Press(dialog, A::Edit));
    // The player taps the fourth avatar.
    ASSERT_TRUE(Platform::UI::Input::Tap(page->avatarOptions[3]->Object()));
    // A tap changes the selection, the frames and the preview at once, but option 1 stays current
    // until the server has accepted the new choice.
    EXPECT_EQ(page->selectedAvatar, page->avatarOptions[3]);
    EXPECT_EQ(page->avatarOptions[1]->frameImage->SpriteName(), "avatar_frame");
    EXPECT_EQ(page->userAvatar->GetSprite(), avatars.table[3].second);
    EXPECT_EQ(page->currentAvatar, page->avatarOptions[1]);
    ASSERT_TRUE(Press(dialog, A::Save));
    ASSERT_TRUE(RunUntil([&] { return page->currentAvatar == page->avatarOptions[3]; }));
    EXPECT_EQ(app->UserInfo()->AvatarUrl, "https://cdn.test/avatars/3.png");
    EXPECT_EQ(PlayerOnServer()["avatarUrl"], "https://cdn.test/avatars/3.png");
    // Only the part that changed is sent, so an avatar save makes no nickname call.
    EXPECT_EQ(RequestsTo("/setNickname"), 0);

    // Cancel goes back to the saved one.
    ASSERT_TRUE(Press(dialog, A::Edit));
    page->avatarOptions[0]->OnSelected();
    ASSERT_TRUE(Press(dialog, A::Cancel));
    // Cancel returns to the last saved avatar, which is now option 3 and not the option 1 that the
    // dialog opened with.
    EXPECT_EQ(page->selectedAvatar, page->avatarOptions[3]);
    EXPECT_EQ(page->avatarOptions[0]->frameImage->SpriteName(), "avatar_frame");
}

TEST_F(PlayerProfileSaveTest, AvatarRefusalsAndFailuresAreReportedNotTakenAsSuccess) {
    // A row without an answer leaves the reply to the simulator, which refuses the ftp address
    // with code 1. An empty text means that only the start of the message is compared. The last
    // row is labelled as JSON but breaks off after the key.
    const std::pair<const char*, std::optional<SimulatorAnswer>> answers[] = {
        {"Error|Unknown error when updating player avatar.\nerror code 1", std::nullopt}, // not http(s)
        {"Error|Unknown error when updating player avatar.\nerror code 9",
         SimulatorAnswer::Json({{"errorCode", 9}, {"message", "no"}})},
        {"", SimulatorAnswer::Text("busy", 500)},
        {"", SimulatorAnswer::Text("{\"errorCode\":").Header("Content-Type", "application/json")},
    };
    // With a single entry and no avatar in the profile, this option is preselected but not
    // current, so Edit followed by Save is enough to send it.
    avatars.table = {{"ftp://cdn.test/a.png", Sprite::Create("a", 72, 72)}};
    for (const auto& [error, answer] : answers) {
        SCOPED_TRACE(error);
        if (answer) admin->Route("POST", "/setAvatar", *answer);
        auto* dialog = OpenProfile();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(Press(dialog, A::Edit));
        ASSERT_TRUE(Press(dialog, A::Save));
        ASSERT_TRUE(RunUntil([&] { return !ErrorShown().empty(); }));
        if (*error)
            EXPECT_EQ(ErrorShown(), error);
        else
            EXPECT_EQ(ErrorShown().rfind("Error|Unknown error when updating player avatar.\n", 0), 0u) << ErrorShown();
        // After a refusal nothing may look saved: the profile still has no avatar and the page has
        // no current one.
        EXPECT_EQ(app->UserInfo()->AvatarUrl.value_or(""), "");
        EXPECT_EQ(dialog->avatarPage->currentAvatar, nullptr);
        CloseError();
        popups->CloseAllActiveDialogs(true);
        Frames(2);
        admin->Reset();
    }
}

TEST_F(PlayerProfileSaveTest, TheSocialNetworkAvatarIsOfferedAndSelectedWhenTheProfileUsesIt) {
    UseAvatarTable(2);
    const std::string social = "https://graph.test/me/picture.jpg";
    // The same address in both fields makes the social-network picture the avatar in use.
    EditProfile([&](auto& user) {
        user.FbAvatarUrl = social;
        user.AvatarUrl = social;
    });
    auto* dialog = OpenProfile();
    ASSERT_NE(dialog, nullptr);
    auto* page = dialog->avatarPage;
    ASSERT_NE(page->AccountOption(), nullptr);
    EXPECT_EQ(page->AccountOption()->savedUrl, social);
    EXPECT_EQ(page->selectedAvatar, page->AccountOption());
    EXPECT_EQ(page->currentAvatar, page->AccountOption());
    // The account's option is kept apart from the table's options: the list still has 2 entries,
    // and none of them is selected while the account's option is.
    ASSERT_EQ(page->avatarOptions.size(), 2u);
    for (auto* option : page->avatarOptions) EXPECT_FALSE(option->IsSelected());

    ASSERT_TRUE(Press(dialog, A::Edit));
    // ActiveInHierarchy also needs the parents to be active. The avatar page is hidden until Edit
    // is pressed, so this can hold only from here on.
    EXPECT_TRUE(page->accountAvatarGroup->ActiveInHierarchy());
    ASSERT_TRUE(Platform::UI::Input::Tap(page->avatarOptions[1]->Object()));
    // Selection is shared between the account's option and the table's, so picking one from the
    // table must release the other.
    EXPECT_FALSE(page->AccountOption()->IsSelected());
    EXPECT_EQ(page->AccountOption()->frameImage->SpriteName(), "avatar_frame");
    ASSERT_TRUE(Press(dialog, A::Save));
    ASSERT_TRUE(RunUntil([&] { return page->currentAvatar == page->avatarOptions[1]; }));
    EXPECT_EQ(app->UserInfo()->AvatarUrl, avatars.table[1].first);
    // Both are shared by the whole process, so what this test left in them would reach later
    // tests.
    Morrowgate::KestroCasino::FacebookHandler::ResetInstance();
    Platform::Sdk::FacebookSdk::Reset();
}

} // namespace
} // namespace ProfileTests
