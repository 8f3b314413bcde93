// The title dialog: its start modes, the status line and its dots, the login buttons and the
// attempts they post, the Apple answers and the analytics of each opening; and LOGIN_TO_FB.
#include <gtest/gtest.h>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/AppleSignInPreserver.h"
#include "audio/AudioManager.h"
#include "events/ui/AppleConnectAttemptEvent.h"
#include "framework/events/EventDispatcher.h"
#include "main/ScriptDriver.h"
#include "main/SocialCommands.h"
#include "platform/audio/PlaybackLog.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "support/AnalyticsTap.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"
#include "ui/dialogs/LoginToFBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"
#include "ui/dialogs/TitleDialog.h"
#include "ui/dialogs/TitleTemplates.h"

namespace {

using Morrowgate::KestroCasino::AppleSignInPreserver;
using Morrowgate::KestroCasino::DialogName;
using Modes = TitleDialog::LoginTypes;
using Strings = std::vector<std::string>;
using Platform::Sdk::AppleCredentialState;
using Platform::Sdk::AppleSignInAnswer;

// The title screen's reports as the publisher received them, by name.
class ScreenReports {
public:
    TestSupport::AnalyticsTap tap;
    // Takes the text before the first '|' as the report's name; a line with no '|' counts whole,
    // since find then gives npos. The two screen reports are kept in the order received, repeats
    // included, so a test can compare both order and count.
    Strings Calls() const {
        Strings calls;
        for (const std::string& line : tap.Publisher()) {
            std::string name = line.substr(0, line.find('|'));
            if (name == "app_load" || name == "login_screen_load") calls.push_back(name);
        }
        return calls;
    }
};

// Runs the dialog on in-memory settings with a listener on four event keys. Tests open the dialog
// with OpenTitle, step the frames themselves and then compare events and appleAnswers with what
// they expect. A test that opens several dialogs must clear those lists itself between openings.
class TitleDialogTest : public TestSupport::EngineFixture {
protected:
    // SetUp and TearDown both walk this list, so a key added here is listened to and released
    // again. Events under other keys do not reach the events list, and an empty list says nothing
    // about them.
    static constexpr const char* kKeys[] = {"GUEST_AUTH_ATTEMPT", "FB_CONNECT_ATTEMPT", "APPLE_AUTH_ATTEMPT",
                                           "RELOAD_LOBBY_AS_FB_USER"};
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // SetCurrent hands back the settings that were in place. They are held here so that
        // TearDown can return them, and nothing a test stores outlives it.
        previous_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        SystemDialogTemplates::Register(engine);
        TitleTemplates::Register(engine);
        // The templates are registered above before the scene is built from their entries.
        popups = PopupSceneSetup::Build({.extraEntries = TitleTemplates::Entries(), .withLoadingScreen = false});
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
        Frames(1);
        // Cleared last, so a sound played while the scene was being built cannot pass for one made
        // by the dialog under test.
        Platform::Audio::PlaybackLog::Clear();
    }
    void TearDown() override {
        // The listeners go first because recorder_ points at this fixture and must not be called
        // once it is gone.
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
        Platform::LocalSettings::SetCurrent(std::move(previous_));
        Platform::Log::SetDefaultSinkEnabled(true);
    }
    // Each heard event adds its key, and an Apple attempt also adds a copy of its answer. So
    // appleAnswers[0] belongs to the first Apple attempt, which is not necessarily events[0].
    void Record(const Ostrel::Events::IEvent& event) {
        events.push_back(event.GetEventType());
        if (auto* apple = dynamic_cast<const Morrowgate::KestroCasino::AppleConnectAttemptEvent*>(&event))
            appleAnswers.push_back(apple->callbackArgs);
    }
    // Made with the lobby controller's call; the frames until the opening has completed.
    TitleDialog* OpenTitle(Modes mode, bool skipAnim = false) {
        // No frame is run here, so the dialog comes back with its opening still pending. Tests use
        // that gap to check that nothing was posted yet.
        popups->CreatePopup(DialogName::TITLE, {.data = std::make_shared<TitleDialogData>(mode, false), .skipAnim = skipAnim});
        auto* dialog = Title();
        return dialog;
    }
    // Null both when no title dialog is active and when the active one is of another type.
    TitleDialog* Title() const { return dynamic_cast<TitleDialog*>(popups->GetActiveDialog(DialogName::TITLE)); }
    // An object that is not found counts as not shown, so a negative check also passes on a path
    // that does not exist. ActiveInHierarchy needs the parents to be active too, so hiding
    // LoginButtons hides the buttons in it.
    bool Shown(const TitleDialog& dialog, const char* path) const {
        auto* object = dialog.Object().Find(path);
        return object && object->ActiveInHierarchy();
    }
    std::string Status(const TitleDialog& dialog) const { return dialog.statusText->GetText(); }

    Morrowgate::KestroCasino::PopupManager* popups = nullptr;
    ScreenReports reports;
    Strings events;
    std::vector<AppleSignInAnswer> appleAnswers;
    // The preservers made in the tests and the one in the dialog must work with the same key, or
    // values stored by one could not be read by the other. It is a member so that it is set before
    // any test body runs.
    TestSupport::ScopedEnv appleKey{AppleSignInPreserver::ENCRYPTION_KEY_SETTING,
                                    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8="};

private:
    // One callback object serves both adding and removing, so the listener that is removed is the
    // one that was added.
    Ostrel::Events::Callback recorder_{this, &TitleDialogTest::Record};
    std::unique_ptr<Platform::LocalSettings> previous_;
};

// Each row opens a new dialog and checks it three times: before the opening completes, just after,
// and 60 frames later. For AutoLoginAsGuest the events go from empty to one GUEST_AUTH_ATTEMPT and
// stay at one.
TEST_F(TitleDialogTest, StartModes) {
    struct Case {
        Modes mode;
        bool buttons;   // the guest and social buttons show, with the static logo
        Strings posted; // once the opening has completed
    };
    const Case cases[] = {
        {Modes::AutoLoginAsGuest, false, {"GUEST_AUTH_ATTEMPT"}},
        {Modes::AutoLoginAsFBUser, false, {"FB_CONNECT_ATTEMPT"}},
        // No Apple service here: its refusal leaves the player on the buttons.
        {Modes::AutoLoginAsAppleUser, true, {}},
        {Modes::ShowLoginChoice, true, {}},
        {Modes::HideLoginChoice, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.mode)));
        // Drops the previous row's posts, which would otherwise fail the check that nothing is
        // posted early.
        events.clear();
        TitleDialog* dialog = OpenTitle(c.mode);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(events.empty()) << "nothing before the opening completes";
        // An assertion rather than an expectation, because the checks below mean nothing on a
        // dialog that is still opening.
        ASSERT_TRUE(FramesUntil([&] { return dialog->IsOpenComplete(); }, 5));
        EXPECT_EQ(events, c.posted);
        EXPECT_EQ(dialog->actionButtonsVisible, c.buttons);
        EXPECT_EQ(Shown(*dialog, "LoginButtons/GuestButton"), c.buttons);
        EXPECT_EQ(Shown(*dialog, "LoginButtons/FacebookButton"), c.buttons);
        EXPECT_EQ(Shown(*dialog, "Logo"), c.buttons);
        // The two logos exclude each other: the loading one shows exactly when the buttons do not.
        EXPECT_EQ(Shown(*dialog, "LoadingLogo"), !c.buttons);
        EXPECT_FALSE(Shown(*dialog, "AppleLoginButtons")) << "never on this platform";
        EXPECT_EQ(dialog->activeButtons, dialog->nonSIWA_Buttons);
        Frames(60);
        EXPECT_EQ(events, c.posted) << "a start mode is used once";
        // The old dialog has to be gone before the next row opens, because Title() looks the
        // dialog up by name.
        popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        Frames(2);
    }
}

// The caller passes skipAnim as true, yet the dialog is not complete straight after its creation
// and needs one frame. Code that waits for the completion can therefore rely on a gap between the
// two.
TEST_F(TitleDialogTest, OpensAnimatedWhateverTheCallerAsked) {
    TitleDialog* dialog = OpenTitle(Modes::ShowLoginChoice, true);
    EXPECT_FALSE(dialog->IsOpenComplete());
    Frames(1);
    EXPECT_TRUE(dialog->IsOpenComplete());
    EXPECT_FALSE(dialog->isModal);
    EXPECT_EQ(dialog->GetScrim(), nullptr);
    EXPECT_TRUE(Platform::Audio::PlaybackLog::PlayedClips().empty()) << "no open sound";
}

// Two openings give one app_load followed by two login_screen_load. The list is compared as a
// whole, so a second app_load or a changed order fails as well.
TEST_F(TitleDialogTest, AppLoadIsReportedOncePerProcessAndTheScreenAtEveryOpening) {
    for (int i = 0; i < 2; ++i) {
        OpenTitle(Modes::HideLoginChoice);
        Frames(2);
        popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        Frames(2);
    }
    EXPECT_EQ(reports.Calls(), (Strings{"app_load", "login_screen_load", "login_screen_load"}));
    EXPECT_TRUE(Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance()->loadedOnce);
}

TEST_F(TitleDialogTest, StatusLineDotsAndTheOptionalRule) {
    TitleDialog* dialog = OpenTitle(Modes::ShowLoginChoice);
    Frames(2);
    ASSERT_TRUE(dialog->actionButtonsVisible);

    // The second argument marks the text as optional: it is dropped while the buttons show, so
    // progress texts cannot take the login choice away from the player.
    dialog->SetStatusText("Downloading 40%", true);
    EXPECT_EQ(Status(*dialog), "") << "left alone while the buttons show";
    EXPECT_TRUE(dialog->actionButtonsVisible);

    // Without that argument the text is mandatory and replaces the buttons with the loading logo.
    dialog->SetStatusText("Connecting");
    EXPECT_FALSE(dialog->actionButtonsVisible) << "a status hides the buttons";
    EXPECT_TRUE(Shown(*dialog, "LoadingLogo"));
    Strings seen;
    // Each reading is taken before the clock moves, so reading 0 is the bare text and reading 3
    // has three dots. Readings 4 and 5 are both bare, because the cycle ends on a bare step and
    // starts again on one; it repeats every five steps, and reading 6 has one dot again.
    for (int step = 0; step < 7; ++step) {
        seen.push_back(Status(*dialog));
        Frames(1, TitleDialog::DOTS_STEP_SECONDS);
    }
    EXPECT_EQ(seen, (Strings{"Connecting", "Connecting.", "Connecting..", "Connecting...", "Connecting", "Connecting",
                             "Connecting."}));

    dialog->SetStatusText("Signing in", true);
    EXPECT_EQ(Status(*dialog), "Signing in") << "optional texts show while the buttons are hidden";
    // The earlier cycle was already past its first dot, so a single dot here shows that the count
    // began afresh with the new text.
    Frames(1, TitleDialog::DOTS_STEP_SECONDS);
    EXPECT_EQ(Status(*dialog), "Signing in.") << "one dots routine, for the new text";

    // Set on the text component itself, not through SetStatusText, so the running routine has to
    // notice the empty line on its own.
    dialog->statusText->SetText("");
    Frames(1, TitleDialog::DOTS_STEP_SECONDS);
    EXPECT_FALSE(dialog->dotsRoutine.IsRunning()) << "an empty line ends the dots at the next step";
    EXPECT_EQ(Status(*dialog), "");

    dialog->ShowActionButtons();
    EXPECT_TRUE(dialog->actionButtonsVisible);
    EXPECT_TRUE(Shown(*dialog, "Logo"));
}

// A tap hides the buttons, so each button gets a dialog of its own. The tap goes through the input
// system instead of calling the handler, which also proves that the button can be reached.
TEST_F(TitleDialogTest, GuestAndSocialButtonsClickHideAndPost) {
    struct Case {
        const char* button;
        const char* posted;
    };
    for (const Case& c : {Case{"GuestButton", "GUEST_AUTH_ATTEMPT"}, Case{"FacebookButton", "FB_CONNECT_ATTEMPT"}}) {
        SCOPED_TRACE(c.button);
        events.clear();
        // The opening itself is silent, so after this any clip in the log comes from the tap.
        Platform::Audio::PlaybackLog::Clear();
        TitleDialog* dialog = OpenTitle(Modes::ShowLoginChoice);
        Frames(2);
        auto* button = dialog->Object().Find(std::string("LoginButtons/") + c.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Platform::UI::Input::Tap(*button));
        EXPECT_EQ(events, Strings{c.posted});
        EXPECT_FALSE(dialog->actionButtonsVisible);
        EXPECT_FALSE(Platform::Audio::PlaybackLog::PlayedClips().empty()) << "the click sound";
        popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        Frames(2);
    }
}

TEST_F(TitleDialogTest, AppleLogInStoresTheFieldsAndPostsTheAttempt) {
    TitleDialog* dialog = OpenTitle(Modes::ShowLoginChoice);
    Frames(2);
    ASSERT_NE(dialog->siwa, nullptr);
    ASSERT_NE(dialog->savedCredentials, nullptr);
    // Stored before the sign-in, to stand in for the name that the answer below leaves empty.
    dialog->savedCredentials->SetEncryptedKey(AppleSignInPreserver::USER_DISPLAY_NAME, "Stored Name");
    AppleSignInAnswer answer;
    answer.credentialState = AppleCredentialState::Authorized;
    answer.userInfo = {"001234.abc", "", "", "id-token-secret", "", 1};
    dialog->siwa->loginAnswer = answer;
    // Called directly, because the Apple buttons are inactive on this platform and cannot be
    // tapped.
    dialog->OnAppleButtonClicked();
    ASSERT_EQ(events, Strings{"APPLE_AUTH_ATTEMPT"});
    EXPECT_EQ(appleAnswers[0].userInfo.displayName, "Stored Name") << "a missing name comes from the stored one";
    EXPECT_EQ(appleAnswers[0].userInfo.email, "");
    EXPECT_EQ(appleAnswers[0].userInfo.idToken, "id-token-secret");
    EXPECT_EQ(dialog->savedCredentials->GetDecryptedKey(AppleSignInPreserver::USER_ID), "001234.abc");
    EXPECT_EQ(dialog->savedCredentials->GetDecryptedKey(AppleSignInPreserver::USER_ID_TOKEN), "id-token-secret");
    // An empty field is not written at all, so it cannot overwrite a value kept from an earlier
    // sign-in, such as the stored name above.
    EXPECT_FALSE(Platform::LocalSettings::Current()->HasKey(AppleSignInPreserver::USER_EMAIL)) << "empty: skipped";
    // Reads the raw setting without decrypting it: the token must not appear there as plain text.
    EXPECT_EQ(Platform::LocalSettings::Current()->GetString(AppleSignInPreserver::USER_ID_TOKEN).find("secret"),
              std::string::npos);
}

TEST_F(TitleDialogTest, AppleErrorLeavesThePlayerOnTheButtons) {
    // Starts with the buttons hidden, so seeing them afterwards is the work of the failed sign-in.
    // No loginAnswer is set, and the service's default answer is an error.
    TitleDialog* dialog = OpenTitle(Modes::HideLoginChoice);
    Frames(2);
    dialog->OnAppleButtonClicked();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(dialog->actionButtonsVisible);
    EXPECT_EQ(dialog->siwa->loginCalls, 1);
}

// Authorized signs in with the stored token and makes no login call. Revoked and NotFound each
// make one login call and use its fresh token. In all three rows the name and e-mail come from the
// store, since neither answer carries them.
TEST_F(TitleDialogTest, AutoAppleSignInAsksForTheStoredUserAndFillsTheAnswer) {
    struct Case {
        AppleCredentialState state;
        int loginCalls;
    };
    for (const Case& c : {Case{AppleCredentialState::Authorized, 0}, Case{AppleCredentialState::Revoked, 1},
                          Case{AppleCredentialState::NotFound, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        events.clear();
        appleAnswers.clear();
        // Written again for every row, because a login stores its own token. It must also happen
        // before the opening completes, when the dialog reads the stored user.
        AppleSignInPreserver preserverForSetup;
        preserverForSetup.SetEncryptedKey(AppleSignInPreserver::USER_ID, "001234.abc");
        preserverForSetup.SetEncryptedKey(AppleSignInPreserver::USER_DISPLAY_NAME, "Zoë");
        preserverForSetup.SetEncryptedKey(AppleSignInPreserver::USER_EMAIL, "zoe@example.test");
        preserverForSetup.SetEncryptedKey(AppleSignInPreserver::USER_ID_TOKEN, "stored-token");
        popups->CreatePopup(DialogName::TITLE, {.data = std::make_shared<TitleDialogData>(Modes::AutoLoginAsAppleUser)});
        TitleDialog* dialog = Title();
        AppleSignInAnswer credential;
        credential.credentialState = c.state;
        // The answers can still be set after the dialog is created, because the sign-in starts
        // only when the opening completes in the frames below.
        dialog->siwa->credentialAnswer = credential;
        AppleSignInAnswer login;
        login.userInfo = {"001234.abc", "", "", "fresh-token", "", 1};
        dialog->siwa->loginAnswer = login;
        Frames(2);
        EXPECT_EQ(dialog->siwa->askedUserId, "001234.abc");
        EXPECT_EQ(dialog->siwa->loginCalls, c.loginCalls);
        ASSERT_EQ(events, Strings{"APPLE_AUTH_ATTEMPT"});
        EXPECT_EQ(appleAnswers[0].userInfo.displayName, "Zoë");
        EXPECT_EQ(appleAnswers[0].userInfo.email, "zoe@example.test");
        EXPECT_EQ(appleAnswers[0].userInfo.idToken, c.loginCalls ? "fresh-token" : "stored-token");
        popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        Frames(2);
    }
}

TEST_F(TitleDialogTest, CorruptStoredAppleIdIsReadAsNoneNotACrash) {
    // Written as plain text past the preserver, so it cannot be decrypted. The dialog must treat
    // the id as missing and fall back to the buttons.
    Platform::LocalSettings::Current()->SetString(AppleSignInPreserver::USER_ID, "garbage");
    TitleDialog* dialog = OpenTitle(Modes::AutoLoginAsAppleUser);
    Frames(2);
    EXPECT_EQ(dialog->siwa->askedUserId, "");
    EXPECT_TRUE(dialog->actionButtonsVisible);
    EXPECT_TRUE(events.empty());
}

TEST_F(TitleDialogTest, CopyrightIsEmptyWithoutAConfiguration) {
    TitleDialog* dialog = OpenTitle(Modes::HideLoginChoice);
    Frames(2);
    EXPECT_EQ(dialog->copyrightText->GetText(), "");
}

TEST_F(TitleDialogTest, LoginToFBConnectReloadsAsSocialUserAndCloses) {
    popups->CreatePopup(DialogName::LOGIN_TO_FB);
    Frames(30);
    auto* dialog = popups->GetActiveDialog(DialogName::LOGIN_TO_FB);
    ASSERT_NE(dialog, nullptr);
    // Index 1 has no action on this dialog, so nothing is posted.
    dialog->OnActionButtonClicked(1);
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(Platform::UI::Input::Tap(*dialog->Object().Find("Panel/ConnectButton")));
    // The reload is posted within the tap, before any frame runs, while the closing may take up to
    // 60 frames.
    EXPECT_EQ(events, Strings{"RELOAD_LOBBY_AS_FB_USER"});
    ASSERT_TRUE(FramesUntil([&] { return popups->GetActiveDialog(DialogName::LOGIN_TO_FB) == nullptr; }, 60));
}

TEST_F(TitleDialogTest, ScriptOpensItAndTheDumpShowsTheButtonsButNotTheAppleSet) {
    Kestro::RegisterSocialScriptCommands();
    Kestro::ScriptDriver script;
    std::string error;
    // The first command names a mode that does not exist. It must print the usage line and let the
    // script go on to the valid one.
    ASSERT_TRUE(Kestro::ScriptDriver::Parse(
        "title open Sideways\ntitle open ShowLoginChoice\ndump\ntitle status Loading\ntitle state\n", script, error))
        << error;
    Strings out;
    // One frame follows each advance, so a dialog opened by a command can complete. The limit of
    // 100 turns a script that never ends into a failed assertion.
    for (int frame = 0; frame < 100 && script.Advance(engine, [&](const std::string& line) { out.push_back(line); }); ++frame)
        Frames(1);
    ASSERT_TRUE(script.Finished());
    auto printed = [&](const std::string& fragment) {
        return std::any_of(out.begin(), out.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(printed("usage: title open"));
    EXPECT_TRUE(printed("Popups/Background/TitleDialog/LoginButtons/GuestButton"));
    EXPECT_TRUE(printed("Popups/Background/TitleDialog/LoginButtons/FacebookButton"));
    EXPECT_TRUE(printed("Popups/Background/TitleDialog/AppleLoginButtons (inactive)"));
    // The line for the inactive AppleLoginButtons does not contain this fragment, so the check
    // fails only if the button itself is dumped.
    EXPECT_FALSE(printed("AppleButton"));
    EXPECT_TRUE(printed("title: buttons hidden, status \"Loading\""));
}

} // namespace
