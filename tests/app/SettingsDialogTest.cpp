// The settings dialog over the application object: what each button opens, stores, posts and
// reports, in production and development builds, for a guest and for social players.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "app/AppleSignInPreserver.h"
#include "app/CacheClear.h"
#include "app/FacebookHandler.h"
#include "audio/AudioManager.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "events/audio/SoundChangedEvent.h"
#include "framework/core/AppInfo.h"
#include "framework/events/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/Clipboard.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/storage/LocalSettings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "server/api/KeyValueStoreAPI.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTemplates.h"
#include "ui/settings/SettingsWidget.h"

namespace AppTests {
namespace {

using A = SettingsDialog::ActionButtons;

// Each test body runs once for each Build in the instantiation at the end of the file. GetParam()
// reaches the fixture through TheBuild(), which SetUp reads before it makes the application, so a
// test can't change its build or login type by itself; it can only branch on GetParam() or skip.
class SettingsDialogTest : public SettingsFixture, public ::testing::WithParamInterface<Build> {
protected:
    Build TheBuild() const override { return GetParam(); }

    // Starts the social SDK over with a player logged in, as the script describes, and waits until
    // the wrapper sees the player.
    void LogInSocialPlayer(Platform::Sdk::FacebookSdkScript script) {
        // Set here whatever the caller's script says, so callers describe only what differs, such
        // as logoutPolls. The order matters: the script has to be in place when the SDK resets,
        // and the handler is dropped after that, so that Instance() makes one that meets the new
        // SDK state. The ASSERT below leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        script.loggedInAtStart = true;
        Platform::Sdk::FacebookSdk::SetScript(script);
        Platform::Sdk::FacebookSdk::Reset();
        Morrowgate::KestroCasino::FacebookHandler::ResetInstance();
        auto* social = Morrowgate::KestroCasino::FacebookHandler::Instance();
        ASSERT_TRUE(FramesUntil([&] { return social->GetIsLoggedIn(); }, 30));
    }
};

struct ButtonCase {
    A button;
    // An empty string here also means that no input blocker may appear, since the blocker is
    // expected only for a page that will open.
    std::string opened;  // "" for nothing
    std::string report;  // "" for none
};

// Walks one dialog through the link buttons and checks each at three moments: at the press, before
// the input pause ends and after it. The Instagram and self-exclusion addresses are set up as
// non-https ones, so those presses are reported but open nothing. Twitter and Facebook expect the
// addresses from the asset, although the server's "url_links" group carries "-" for them.
TEST_P(SettingsDialogTest, EveryButtonOpensAndReportsWhatItShould) {
    const ButtonCase cases[] = {
        {A::Twitter, "https://social.test/twitter", "ui_action|twitter_link|click|-"},
        {A::Facebook, "https://social.test/facebook", "ui_action|fb_link|click|-"},
        {A::Instagram, "", "ui_action|instagram_link|click|-"},
        {A::Legal, "https://legal.test/terms", "ui_action|tos|click|-"},
        {A::Support, "https://help.test/support?gsid=p+1%262&username=Ann+Lee&tierrank=3&tiername=Gold+%26+Co",
         "ui_action|support_link|click|-"},
        {A::ResponsiblePlay, "https://legal.test/play", "ui_action|responsible_play|click|-"},
        {A::PrivacyPolicy, "https://legal.test/privacy", "ui_action|privacy_policy|click|-"},
        {A::SelfExclusion, "", "ui_action|self_exclusion|click|-"},
        {A::DeleteAccount, "https://help.test/delete?gsid=p+1%262", "ui_action|delete_account|click|-"},
    };
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        // Both recorders gather across presses, so they are emptied for each case; otherwise the
        // exact comparisons below would also see the pages and reports of earlier buttons.
        Browser::Clear();
        analytics.Clear();
        dialog->OnActionButtonClicked(static_cast<int>(c.button));
        EXPECT_EQ(UiActions(), std::vector<std::string>{c.report}) << "reported at the press";
        EXPECT_TRUE(Browser::OpenedAddresses().empty()) << "nothing opens before the input pause";
        EXPECT_EQ(IsOpen(DialogName::INPUT_BLOCKER), !c.opened.empty());
        // The pause lasts 0.3 s. These 12 frames reach 0.24 s, still inside it, and the 6 after
        // them reach 0.36 s, just past it, so the page has to open between the two checks.
        Frames(12, 0.02); // 0.24 s
        EXPECT_TRUE(Browser::OpenedAddresses().empty());
        Frames(6, 0.02);
        std::vector<std::string> expected;
        if (!c.opened.empty()) expected.push_back(c.opened);
        EXPECT_EQ(Browser::OpenedAddresses(), expected);
        EXPECT_FALSE(IsOpen(DialogName::INPUT_BLOCKER));
    }
    // Checked once after the loop because the log is not cleared between cases, so this covers the
    // support and deletion pages, whose queries hold the player's id, as well as the rest.
    EXPECT_FALSE(log.Contains("Ann")) << "no player details in the log";
    EXPECT_FALSE(log.Contains("gsid"));
}

TEST_P(SettingsDialogTest, OpeningShowsVersionDeviceIdSoundAndThePanelOfTheLogin) {
    // Stored before the dialog opens, because the buttons are set from this value on opening; "0"
    // means muted, so the off button is the one shown.
    Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict["settings.audio"] = "0";
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    const auto device = Platform::DeviceInfo::Current();
    std::string version = "ver:" + device.versionName;
    // A development build appends the build number after a dot, while a production build shows the
    // bare version name.
    if (!GetParam().production) version += "." + std::to_string(kBuildNumber);
    EXPECT_EQ(dialog->versionText->GetText(), version);
    EXPECT_EQ(dialog->deviceModelText->GetText(), "Model#: " + device.model + "\nOS: " + device.operatingSystem);
    // The id is shown as it is, with its space and ampersand; only the page queries escape it. The
    // Copy button below must put the same raw text on the clipboard.
    EXPECT_EQ(dialog->playerIdText->GetText(), "p 1&2");
    EXPECT_TRUE(dialog->playerIdText->readOnly);
    EXPECT_FALSE(dialog->soundOnButton->ActiveSelf());
    EXPECT_TRUE(dialog->soundOffButton->ActiveSelf());
    // Facebook and Apple players both count as social here. They see the socialLogin and
    // rateAppPanel objects, and a guest sees socialLogout instead, so exactly one of the two login
    // panels is active in each build.
    const bool social = GetParam().login != LoginType::Guest;
    EXPECT_EQ(dialog->socialLogin->ActiveSelf(), social);
    EXPECT_EQ(dialog->rateAppPanel->ActiveSelf(), social);
    EXPECT_EQ(dialog->socialLogout->ActiveSelf(), !social);
    EXPECT_TRUE(dialog->accountDeletion->ActiveSelf()) << "enabled_gp on a non-Amazon device";
    EXPECT_FALSE(dialog->developerPanel->ActiveSelf());
    EXPECT_FALSE(dialog->isOpenSfxEnabled);

    // The version button reveals the developer panel in development builds and does nothing
    // visible in production, where the panel has to stay hidden.
    dialog->OnActionButtonClicked(static_cast<int>(A::Version));
    EXPECT_EQ(dialog->developerPanel->ActiveSelf(), !GetParam().production);
    dialog->OnActionButtonClicked(static_cast<int>(A::Copy));
    EXPECT_EQ(Platform::Sdk::Clipboard::Text(), "p 1&2");
}

TEST_P(SettingsDialogTest, SoundSwitchIsStoredPerUserAndApplied) {
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->soundOnButton->ActiveSelf()) << "no stored value: sound on";
    std::vector<bool> heard;
    // The listener writes into a local vector by reference, so it must be removed before the test
    // returns. Removal is given the same Callback object that was added, which is why it is kept
    // in a variable.
    Ostrel::Events::Callback listener([&](const Ostrel::Events::IEvent& e) {
        heard.push_back(dynamic_cast<const Morrowgate::KestroCasino::SoundChangedEvent&>(e).isMute);
    });
    Ostrel::Events::EventDispatcher::AddListener("SOUND_CHANGED", listener);
    // The argument is the wanted sound state, while the event carries the mute state, so the two
    // are opposite: 0 gives isMute true and a stored "0", and 1 gives isMute false and a stored
    // "1". The expected events are therefore true, then false.
    dialog->OnSoundButton(0);
    EXPECT_TRUE(Morrowgate::KestroCasino::AudioManager::Instance()->IsMuted());
    EXPECT_EQ(Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict["settings.audio"], "0");
    EXPECT_TRUE(dialog->soundOffButton->ActiveSelf());
    dialog->OnSoundButton(1);
    EXPECT_FALSE(Morrowgate::KestroCasino::AudioManager::Instance()->IsMuted());
    EXPECT_EQ(Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict["settings.audio"], "1");
    EXPECT_TRUE(dialog->soundOnButton->ActiveSelf());
    Ostrel::Events::EventDispatcher::RemoveListener("SOUND_CHANGED", listener);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // Each press has to post the setting once. Two presses make two posts to /setuserdata, and
    // other requests the application made are passed over by their path.
    int posts = 0;
    for (const auto& request : http->Requests())
        if (Platform::Net::FakeHttpClient::PathOf(request.url) == "/setuserdata") {
            ++posts;
            EXPECT_NE(request.body.find("settings.audio"), std::string::npos);
        }
    EXPECT_EQ(posts, 2);
}

TEST_P(SettingsDialogTest, LogInAndLogOutReloadTheLobbyAsANewUser) {
    // Both keys are planted for every login type, so the checks below can show that a log-out
    // removes them for an Apple player and leaves them alone for a guest or a Facebook player.
    Platform::LocalSettings::Current()->SetString("SIWA_ID", "sealed");
    Platform::LocalSettings::Current()->SetString("SIWA_TOKEN", "sealed");
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    dialog->AttemptLogout();
    if (GetParam().login == LoginType::Facebook) {
        // Nobody logged in with the social network: the failure road, still a reload.
        EXPECT_EQ(UiActions().back(), "fb_api_call|LogOut|False|");
    }
    // Counted right after the call with no frames between, so in these cases the reload has to be
    // raised inside AttemptLogout itself.
    EXPECT_EQ(Count("RELOAD_LOBBY_AS_NEW_USER false"), 1);
    EXPECT_EQ(Platform::LocalSettings::Current()->HasKey("SIWA_ID"), GetParam().login != LoginType::Apple);
    EXPECT_EQ(Platform::LocalSettings::Current()->HasKey("SIWA_TOKEN"), GetParam().login != LoginType::Apple);

    dialog->AttemptLogin();
    // The count is cumulative: one reload from the log-out and one more from the log-in.
    EXPECT_EQ(Count("RELOAD_LOBBY_AS_NEW_USER false"), 2);
    Frames(2);
    EXPECT_FALSE(IsOpen(DialogName::SETTINGS)) << "closed at once";
}

// IsOpenableAddress is static, so this needs no dialog or application. The scheme matches in any
// case, and a port, a fragment or a one-letter host is accepted. Refused are other schemes,
// relative addresses, an empty host, a user part before "@", white space, a backslash and a host
// that starts with a hyphen.
TEST(SettingsDialogAddresses, OnlyAbsoluteHttpsAddressesOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"https://help.test/support?a=1", true},
        {"HTTPS://Legal.Test:8443/terms#x", true},
        {"https://h", true},
        {"http://legal.test/terms", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"//legal.test/terms", false},
        {"/terms", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.test/", false},
        {"https://legal.test/a b", false},
        {"https://legal.test/\n", false},
        {"https://legal.test\\evil.test/", false},
        {"https://-x.test/", false},
    };
    for (const auto& [address, openable] : cases)
        EXPECT_EQ(SettingsDialog::IsOpenableAddress(address), openable) << address;
}

// A player signed in with the social network: the log-out waits for the network, then closes
// the dialog and reloads; a network that never lets go still reloads, by the failure road.
TEST_P(SettingsDialogTest, SocialLogOutWaitsForTheNetwork) {
    if (GetParam().login != LoginType::Facebook) GTEST_SKIP() << "social players only";
    for (bool letsGo : {true, false}) {
        SCOPED_TRACE(letsGo);
        Platform::Sdk::FacebookSdkScript script;
        // With 2 the SDK lets go after two polls. With no value it never does, so the dialog has
        // to give up waiting by itself.
        script.logoutPolls = letsGo ? std::optional<int>(2) : std::nullopt;
        ASSERT_NO_FATAL_FAILURE(LogInSocialPlayer(script));
        // Logging the player in can raise events of its own, and the counts below have to start
        // from zero in each round.
        events.clear();
        SettingsDialog* dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        analytics.Clear();
        dialog->AttemptLogout();
        EXPECT_EQ(Count("RELOAD_LOBBY_AS_NEW_USER false"), 0) << "waits for the network";
        // Up to 600 frames of 0.02 s, which is 12 s of engine time, so the failing round has room
        // to run out its wait before the reload.
        ASSERT_TRUE(FramesUntil([&] { return Count("RELOAD_LOBBY_AS_NEW_USER false") == 1; }, 600, 0.02));
        EXPECT_EQ(UiActions(), std::vector<std::string>{letsGo ? "fb_api_call|LogOut|True|" : "fb_api_call|LogOut|False|"});
        Frames(2);
        // The outcome decides what happens to the dialog: a successful log-out closes it, while a
        // failed one reloads the lobby but leaves it open.
        EXPECT_EQ(IsOpen(DialogName::SETTINGS), !letsGo) << "closed at once after a log-out";
        // The failing round leaves the dialog open, so it is closed here before the next round
        // opens its own. After this the dialog pointer must not be used.
        popups->CloseActiveDialogsByName(DialogName::SETTINGS, true);
        Frames(2);
    }
}

// A second press of log-out while the network lets go joins the first: one log-out, one reload.
TEST_P(SettingsDialogTest, ASecondLogOutPressWhileTheNetworkWaitsReloadsOnce) {
    if (GetParam().login != LoginType::Facebook) GTEST_SKIP() << "social players only";
    for (bool letsGo : {true, false}) {
        SCOPED_TRACE(letsGo);
        Platform::Sdk::FacebookSdkScript script;
        // Five polls keep the first log-out waiting when the second press comes one frame of 0.01
        // s later; with a quicker answer the presses would not overlap.
        script.logoutPolls = letsGo ? std::optional<int>(5) : std::nullopt;
        ASSERT_NO_FATAL_FAILURE(LogInSocialPlayer(script));
        events.clear();
        SettingsDialog* dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        analytics.Clear();
        dialog->AttemptLogout();
        Frames(1, 0.01);
        dialog->AttemptLogout();
        ASSERT_TRUE(FramesUntil([&] { return Count("RELOAD_LOBBY_AS_NEW_USER false") >= 1; }, 600, 0.02));
        // The wait above ends at the first reload, so a duplicate could still follow. These 300
        // frames give it another 6 s to show before the exact count is checked.
        Frames(300, 0.02);
        EXPECT_EQ(Count("RELOAD_LOBBY_AS_NEW_USER false"), 1);
        EXPECT_EQ(UiActions().size(), 1u);
        popups->CloseActiveDialogsByName(DialogName::SETTINGS, true);
        Frames(2);
    }
}

TEST_P(SettingsDialogTest, AccountDeletionFollowsTheStoresFlag) {
    // Amazon devices read "enabled_amz", which this configuration leaves off.
    auto device = Platform::DeviceInfo::Current();
    // Written in capitals, so the test also needs the manufacturer to be recognised in that
    // spelling.
    device.manufacturer = "AMAZON";
    Platform::DeviceInfo::SetCurrent(device);
    // AppInfo remembers its answers about the device. They are dropped after the device changes,
    // or the dialog could still see the earlier one, and dropped again at the end so that the
    // Amazon answer does not reach later tests.
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->accountDeletion->ActiveSelf());
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
}

TEST_P(SettingsDialogTest, PagesWithoutAnAddressOrProfileOpenNothingAndNeverCrash) {
    // A record with an id but no username and no loyalty tier, so the address has to be built
    // without reading a tier that is absent.
    App::UserInfoRecord bare;
    bare.ID = "p9";
    app->ResetUserInfo();
    app->SetUserInfo(bare);
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SettingsDialog::SupportRequestAddress(), "https://help.test/support?gsid=p9&username=&tierrank=&tiername=")
        << "no tier: empty pairs rather than a made-up rank";
    // The argument tells the dialog that it runs in a web build. The address checked above is well
    // formed, so it is this flag alone that keeps the page from opening.
    dialog->MakeSupportRequest(true);
    Frames(30);
    EXPECT_TRUE(Browser::OpenedAddresses().empty()) << "a web build opens nothing";
}

TEST_P(SettingsDialogTest, PageLikeCheckReportsTheGraphsAnswer) {
    if (GetParam().login != LoginType::Facebook) GTEST_SKIP() << "social players only";
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    analytics.Clear();
    dialog->AskGraphApiIfPageIsLiked();
    // Nobody is logged in to the SDK yet, so the request fails inside the call and is reported
    // without a frame passing.
    EXPECT_EQ(UiActions(), std::vector<std::string>{"fb_api_call|/me/likes/|False|no access token: nobody is logged in"});

    Platform::Sdk::FacebookSdkScript script;
    script.graphAddress = "https://graph.test";
    ASSERT_NO_FATAL_FAILURE(LogInSocialPlayer(script));
    http->QueueAnswer(Platform::Net::HttpVerb::Get, "/me/likes/" + dialog->facebookPageId, 200, R"({"data":[]})");
    // Set to true first so that the check at the end proves something: the empty "data" list in
    // the answer has to turn it to false. The True in the report means that the request succeeded,
    // not that the page is liked.
    dialog->pageLiked = true;
    analytics.Clear();
    dialog->AskGraphApiIfPageIsLiked();
    http->CompleteAll();
    // The answer is handed over by CompleteAll, but the SDK still has to work through it, so the
    // test waits until no graph request is in flight.
    ASSERT_TRUE(RunUntil([] { return Platform::Sdk::FacebookSdk::GraphRequestsInFlight() == 0; }));
    EXPECT_EQ(UiActions(), std::vector<std::string>{"fb_api_call|/me/likes/|True|"});
    EXPECT_FALSE(dialog->pageLiked);
}

TEST_P(SettingsDialogTest, ClearCacheCountsDownThenClearsAndReloads) {
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    auto* caption = dialog->cacheClear->_countdownText.Get();
    ASSERT_NE(caption, nullptr);
    events.clear();
    dialog->OnActionButtonClicked(static_cast<int>(A::ClearCache));
    EXPECT_EQ(caption->GetText(), "3...");
    EXPECT_TRUE(UiActions().empty()) << "no report for the clear-cache button";
    // 55 frames of 0.02 s are 1.1 s, just past the first step of the countdown. The 110 after them
    // bring the total to 3.3 s, past the third step, when the clearing is due.
    Frames(55, 0.02);
    EXPECT_EQ(caption->GetText(), "2...");
    EXPECT_EQ(Count("CLEAR_ENGINE_CACHE manual"), 0);
    Frames(110, 0.02);
    EXPECT_EQ(Count("CLEAR_WEBVIEW_CACHE manual"), 1);
    EXPECT_EQ(Count("CLEAR_ASSET_BUNDLE_CACHE manual"), 1);
    EXPECT_EQ(Count("CLEAR_ENGINE_CACHE manual"), 1);
    // This reload carries true, where the log-in and log-out reloads carry false, so the two kinds
    // are counted apart.
    EXPECT_EQ(Count("RELOAD_LOBBY_AS_NEW_USER true"), 1);
    EXPECT_EQ(caption->GetText(), "Cache Cleared");
}

TEST_P(SettingsDialogTest, CloseAndUnhandledButtonsAndTheSettingsWidget) {
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    // No button answers to index 12. The press leaves a warning and no report, which the exact
    // list after the close confirms, as it holds the close alone.
    dialog->OnActionButtonClicked(12);
    EXPECT_TRUE(log.Contains("SettingsDialog.OnActionButtonClicked() WARNING - unhandled button press for buttonIndex:12"));
    dialog->OnCloseButtonClicked();
    EXPECT_EQ(UiActions(), std::vector<std::string>{"ui_action|options_menu_close|click|-"});
    Frames(30);
    EXPECT_FALSE(IsOpen(DialogName::SETTINGS));

    analytics.Clear();
    auto* widget = SettingsTemplates::BuildWidget();
    ASSERT_NE(widget, nullptr);
    widget->OnSettingsButtonPressed();
    // A second press straight after the first is still reported, although the dialog was already
    // asked for. Once the frames have run, the button's animation has to be back at "idle".
    widget->OnSettingsButtonPressed();
    Frames(30);
    EXPECT_TRUE(IsOpen(DialogName::SETTINGS));
    EXPECT_EQ(UiActions(), (std::vector<std::string>{"ui_action|options_menu_open|click|-",
                                                     "ui_action|options_menu_open|click|-"}));
    EXPECT_EQ(widget->skeletonAnimation->State().GetCurrent(0)->AnimationName(), "idle");
}

std::string BuildName(const ::testing::TestParamInfo<Build>& info) {
    // Indexed by the LoginType value, so the order here must follow the enum; adding or moving a
    // login type means changing this list too. Build{false, LoginType::Apple} becomes
    // "DevelopmentApple". The test framework needs each name to be unique and made of plain
    // letters and digits.
    const char* names[] = {"Guest", "Facebook", "Apple"};
    return std::string(info.param.production ? "Production" : "Development") + names[static_cast<int>(info.param.login)];
}

// Five of the six combinations run; production with Apple is left out. The tests for social
// players skip themselves in the three builds whose login is not Facebook.
INSTANTIATE_TEST_SUITE_P(Builds, SettingsDialogTest,
                         ::testing::Values(Build{true, LoginType::Guest}, Build{true, LoginType::Facebook},
                                           Build{false, LoginType::Guest}, Build{false, LoginType::Apple},
                                           Build{false, LoginType::Facebook}),
                         BuildName);

} // namespace
} // namespace AppTests
