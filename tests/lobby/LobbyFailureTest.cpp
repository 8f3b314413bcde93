// The lobby controller's failure roads against the game-hub simulator: the configuration's fatal
// dialog and its quit, the sign-in failure dialogs with their exact texts and suffix rule, and a
// forced update that stops the start silently.
#include "LobbyFixture.h"

#include "events/ui/AppleConnectAttemptEvent.h"
#include "main/Wiring.h"
#include "platform/storage/LocalSettings.h"
#include "platform/ui/EventSystem.h"

namespace LobbyTests {
namespace {

using Ostrel::Events::EventDispatcher;
using TestSupport::SimulatorAnswer;

// Each test scripts the simulator and the device first, then calls StartLobby and runs frames
// until a dialog appears. That order matters because the start sends requests by itself and may
// sign in without a tap. The helpers below queue one-time answers, take the health page down, slow
// the social SDK and make the Facebook or Apple attempt. The sign-in failures share one table and
// one test, while configuration failures and the forced update have tests of their own.
void FailAuthWith(LobbyFixture& f, const std::string& message) {
    // The route serves one request and is then used up, so the failure hits the first sign-in sent
    // after it is set.
    nlohmann::json body{{"method", "POST"}, {"path", "/auth/v4"}, {"status", 400}, {"once", true},
                        {"json", {{"msg", message}}}};
    auto [code, reply] = f.admin->Call("POST", "/routes", body.dump());
    // A fatal failure here leaves only this helper. The table test therefore looks at
    // HasFatalFailure after arranging and again after the attempt.
    ASSERT_LT(code, 300) << reply;
}

// The next answer of the path: this status and body, once.
void AnswerOnce(LobbyFixture& f, const std::string& method, const std::string& path, int status,
                const nlohmann::json& json) {
    nlohmann::json body{{"method", method}, {"path", path}, {"status", status}, {"once", true}, {"json", json}};
    auto [code, reply] = f.admin->Call("POST", "/routes", body.dump());
    ASSERT_LT(code, 300) << reply;
}

// The health page that every sign-in checks first fails (the fixture's own route goes first).
void Offline(LobbyFixture& f) {
    // The reset comes before the new route, so a test that needs further routes adds them after
    // this call, as the late configuration failure does.
    f.admin->Reset();
    f.admin->Route("GET", "/hc/index.html", SimulatorAnswer::Text("", 503));
}

// The title waits with hidden buttons until the SDK, which takes long, has started.
void SlowSocialSdk(LobbyFixture& f) {
    // Callers set the other fields of social, such as login, before this helper hands the script
    // over.
    f.social.initFrames = 20;
    f.UseSocialScript(f.social);
}

void TapTitleButton(LobbyFixture& f, const char* button) {
    // The buttons stay hidden while the SDK starts, so a tap before this wait would have nothing
    // to hit.
    ASSERT_TRUE(f.RunUntil([&] { return f.ButtonsShown(); }));
    auto* object = f.Title()->Object().Find(std::string("LoginButtons/") + button);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(Platform::UI::Input::Tap(*object));
}

void PostAppleAttempt() {
    Platform::Sdk::AppleSignInAnswer answer;
    // The identity token's text is fixed because the table test searches the error body and the
    // log for it.
    answer.userInfo = {"001234.apple", "apple.player@example.test", "Apple Player", "apple-id-token", "", 1};
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AppleConnectAttemptEvent(answer));
}

using LobbyConfigFailureTest = LobbyFixture;

TEST_F(LobbyConfigFailureTest, TheFatalDialogQuitsWhenItClosesAndNoOtherDialogDoes) {
    FailOnce("GET", "/config/group/all");
    StartLobby();
    ASSERT_TRUE(WaitForDialog(DialogName::ERROR_GENERIC));
    EXPECT_EQ(ErrorBody(), std::string("An error occurred while reading configuration files. \n Please close the app "
                                       "and try again.\nsimulated failure"));
    // The lobby remembers which dialog is the fatal one, and the quit hangs on that dialog alone.
    EXPECT_EQ(lobby->fatalErrorDialog.Get(), Dialog(DialogName::ERROR_GENERIC));
    bool logged = false;
    for (const auto& line : LogLines())
        logged = logged || line == "LobbyManager.OnFetchServerConfigFail: simulated failure. Resend the request.";
    EXPECT_TRUE(logged);
    EXPECT_EQ(Requests("/config/group/all").size(), 1u) << "nothing resends";

    popups->CloseActiveDialogsByName(DialogName::TITLE, false);
    ASSERT_TRUE(RunUntil([&] { return !Title(); }));
    // The extra frames give a wrongly triggered quit time to show before the check.
    Frames(30);
    EXPECT_FALSE(engine.QuitRequested()) << "another dialog's closing";

    TapButton(DialogName::ERROR_GENERIC, 0);
    EXPECT_TRUE(RunUntil([&] { return engine.QuitRequested(); }, 120));
    EXPECT_FALSE(lobby->fatalErrorDialog);
    EXPECT_EQ(Kestro::ClientExitCode(engine), 1) << "a start that could not read its configuration failed";
}

TEST_F(LobbyConfigFailureTest, ALateFailureStillEndsInADialogThatQuits) {
    Offline(*this);
    // The 400 ms delay lets the automatic guest sign-in fail first on the dead health page, so the
    // configuration failure arrives while another error is already up.
    admin->Route("GET", "/config/group/all", SimulatorAnswer::Json({{"msg", "late"}}, 500).DelayMs(400));
    StartLobby();
    ASSERT_TRUE(WaitForDialog(DialogName::ERROR_GENERIC));
    EXPECT_EQ(ErrorBody(), LobbyManager::GUEST_AUTH_FAIL_BODY) << "the automatic guest failed first";
    // Both failures use the same dialog name, so the wait is on the body's text; waiting for the
    // dialog would succeed at once on the guest's error.
    ASSERT_TRUE(RunUntil([&] { return ErrorBody().find("configuration") != std::string::npos; }));
    TapButton(DialogName::ERROR_GENERIC, 0);
    EXPECT_TRUE(RunUntil([&] { return engine.QuitRequested(); }, 120));
}

// One failed sign-in: how the device and the simulator are set, how the attempt is made, and the
// error dialog's exact body.
struct FailureCase {
    const char* name;
    // arrange runs before StartLobby and attempt one frame after it. An empty attempt means that
    // the start signs in by itself.
    std::function<void(LobbyFixture&)> arrange;
    std::function<void(LobbyFixture&)> attempt;
    std::string body;
};

// Each prefix ends in an open bracket. The case adds the scrubbed message, the closing bracket and
// a last line, which is "Please refresh browser" when the message speaks of the internet and
// "Please try again" otherwise.
const std::string kFbAuth = "An error occurred while authenticating Facebook user.\n[";
const std::string kAppleAuth = "An error occurred while authenticating with Apple.\n[";

// Guest failures show one fixed text whatever the server said. Facebook and Apple server failures
// show the server's message, with tokens, the session hash and the stored user id replaced by a
// marker.
const FailureCase kFailures[] = {
    {"GuestServerMessageIsNotShown", [](LobbyFixture& f) { FailAuthWith(f, "internal: db node 7 down"); },
     [](LobbyFixture&) {}, LobbyManager::GUEST_AUTH_FAIL_BODY},
    {"GuestProfileAnswerWithoutAPlayer",
     [](LobbyFixture& f) { f.admin->Route("GET", "/me", SimulatorAnswer::Json({{"user", nullptr}})); },
     [](LobbyFixture& f) { f.AcceptTerms(); }, LobbyManager::GUEST_AUTH_FAIL_BODY},
    {"GuestOffline", [](LobbyFixture& f) { Offline(f); }, [](LobbyFixture&) {}, LobbyManager::GUEST_AUTH_FAIL_BODY},
    {"SocialServerMessageWithoutTheToken",
     [](LobbyFixture& f) {
         // A session that is already logged in makes the start try the social sign-in without a
         // tap.
         f.social.loggedInAtStart = true;
         f.UseSocialScript(f.social);
         FailAuthWith(f, "token " + f.social.accessToken + " rejected");
     },
     [](LobbyFixture&) {}, kFbAuth + "token <redacted> rejected]\nPlease try again"},
    {"SocialSessionHashInsideTheMarker",
     [](LobbyFixture& f) {
         f.social.loggedInAtStart = true;
         f.UseSocialScript(f.social);
         // A one-letter session hash that the scrub's own marker holds.
         AnswerOnce(f, "POST", "/auth/v4", 200, {{"userid", "u-1"}, {"hmac", "e"}, {"errorCode", 0}});
         // Sign-in succeeds with the hash "e", and the next request fails. "the data is down"
         // holds one "e" and becomes "th<redacted> data is down"; scrubbing the result again would
         // also break up the marker, which contains the letter itself.
         AnswerOnce(f, "POST", "/getalluserdata", 500, {{"msg", "the data is down"}});
     },
     [](LobbyFixture&) {}, kFbAuth + "th<redacted> data is down]\nPlease try again"},
    {"SocialServerMessageWithoutTheStoredId",
     [](LobbyFixture& f) {
         // A guest from an earlier session leaves an id on the device, and the social failure must
         // not show it.
         f.StoredGuest();
         if (f.HasFatalFailure()) return;
         f.social.loggedInAtStart = true;
         f.UseSocialScript(f.social);
         const std::string stored = f.app->GetDecryptedUserId();
         // With an empty id the message would hold nothing to scrub, and the case would prove
         // nothing.
         ASSERT_FALSE(stored.empty());
         FailAuthWith(f, "unknown user " + stored);
     },
     [](LobbyFixture&) {}, kFbAuth + "unknown user <redacted>]\nPlease try again"},
    {"SocialOfflineAsksToRefresh",
     [](LobbyFixture& f) {
         f.social.loggedInAtStart = true;
         f.UseSocialScript(f.social);
         // No server answers here, so the text in the brackets is the client's own; its word
         // "internet" selects the refresh line.
         Offline(f);
     },
     [](LobbyFixture&) {}, kFbAuth + "no internet connection]\nPlease refresh browser"},
    {"AppleInternetInAnyCase",
     [](LobbyFixture& f) {
         // While the SDK is slow no automatic guest sign-in goes out, which leaves the one-time
         // failure for the Apple attempt.
         SlowSocialSdk(f);
         FailAuthWith(f, "No INTERNET today");
     },
     [](LobbyFixture& f) {
         ASSERT_TRUE(f.RunUntil([&] { return f.ButtonsShown(); }));
         PostAppleAttempt();
     },
     kAppleAuth + "No INTERNET today]\nPlease refresh browser"},
    {"AppleServerMessageWithoutTheIdentityToken",
     [](LobbyFixture& f) {
         SlowSocialSdk(f);
         FailAuthWith(f, "bad idToken apple-id-token");
     },
     [](LobbyFixture& f) {
         ASSERT_TRUE(f.RunUntil([&] { return f.ButtonsShown(); }));
         PostAppleAttempt();
     },
     kAppleAuth + "bad idToken <redacted>]\nPlease try again"},
    {"SocialLoginFails",
     [](LobbyFixture& f) {
         f.social.login = Platform::Sdk::FacebookLoginOutcome::Failed;
         SlowSocialSdk(f);
     },
     [](LobbyFixture& f) { TapTitleButton(f, "FacebookButton"); }, LobbyManager::FB_LOGIN_FAIL_BODY},
    {"SocialLoginCancelled",
     [](LobbyFixture& f) {
         // A cancelled login shows the same text as a failed one; the difference is in the log,
         // which has a test of its own below.
         f.social.login = Platform::Sdk::FacebookLoginOutcome::Cancelled;
         SlowSocialSdk(f);
     },
     [](LobbyFixture& f) { TapTitleButton(f, "FacebookButton"); }, LobbyManager::FB_LOGIN_FAIL_BODY},
};

class LobbySignInFailureTest : public LobbyFixture, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LobbySignInFailureTest, ShowsItsTextAndBringsTheButtonsBack) {
    const FailureCase& failure = GetParam();
    failure.arrange(*this);
    if (HasFatalFailure()) return;
    StartLobby();
    // One frame lets the start get under way before the attempt is made.
    Frames(1);
    failure.attempt(*this);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForDialog(DialogName::ERROR_GENERIC)) << Status();
    EXPECT_EQ(ErrorBody(), failure.body);
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(Posted("AUTHENTICATE_COMPLETE"), 0);
    EXPECT_FALSE(FacebookHandler::Instance()->GetIsLoggedIn()) << "a failed social sign-in logs out";
    // The log is a second way for a token to get out, so each line is searched as well as the
    // dialog's body.
    for (const auto& line : LogLines()) {
        EXPECT_EQ(line.find(social.accessToken), std::string::npos) << line;
        EXPECT_EQ(line.find("apple-id-token"), std::string::npos) << line;
    }
    // Whatever failed, the next initial title offers the choice only after a social attempt.
    const bool afterSocial = lobby->CurrentLoginType() != LoginType::Guest;
    EXPECT_EQ(lobby->InitialTitleMode(), afterSocial ? Modes::ShowLoginChoice : Modes::AutoLoginAsGuest);
}

INSTANTIATE_TEST_SUITE_P(Failures, LobbySignInFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyConfigFailureTest, ACancelledSocialLoginIsLogged) {
    social.login = Platform::Sdk::FacebookLoginOutcome::Cancelled;
    SlowSocialSdk(*this);
    StartLobby();
    TapTitleButton(*this, "FacebookButton");
    ASSERT_TRUE(WaitForDialog(DialogName::ERROR_GENERIC));
    bool logged = false;
    for (const auto& line : LogLines()) logged = logged || line == "FBLogin.OnLoginFail - the User cancelled. ";
    EXPECT_TRUE(logged);
    // A cancelled login ends before the game server is asked for anything.
    EXPECT_TRUE(Requests("/auth/v4").empty());
}

class LobbyForcedUpdateTest : public LobbyFixture {
public:
    void SetUp() override {
        LobbyFixture::SetUp();
        auto device = Platform::DeviceInfo::Current();
        // One below kBuildNumber is enough to bring up the update dialog, and it has to be in
        // place before StartLobby.
        device.versionCode = kBuildNumber - 1;
        Platform::DeviceInfo::SetCurrent(device);
    }
};

TEST_F(LobbyForcedUpdateTest, StopsTheSocialSdkResolutionAndTheAppleAttemptSilently) {
    SlowSocialSdk(*this);
    StartLobby();
    ASSERT_TRUE(WaitForDialog(DialogName::FORCED_UPDATE));
    // Hidden buttons mean something only once the SDK has started and the lobby has finished
    // resolving it; before that they would be hidden anyway.
    ASSERT_TRUE(RunUntil([&] { return FacebookSdk::IsInitialized() && !lobby->IsResolvingInitialization(); }));
    Frames(10);
    EXPECT_FALSE(ButtonsShown());
    EXPECT_FALSE(Reported("app_load_end"));

    // The Apple answer arrives with the update dialog up. It must be dropped before any sign-in
    // request goes out, and without an error dialog.
    PostAppleAttempt();
    Frames(10);
    EXPECT_FALSE(lobby->IsAppleAuthRunning());
    EXPECT_TRUE(Requests("/auth/v4").empty());
    EXPECT_EQ(Dialog(DialogName::ERROR_GENERIC), nullptr) << "no message";
}

} // namespace
} // namespace LobbyTests
