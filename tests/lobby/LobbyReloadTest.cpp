// The five reloads back to the title dialog, each after a guest has signed in on a new device,
// and a reload that meets the controller's stepwise routines still waiting.
#include "LobbyFixture.h"

#include "events/app/ReloadLobbyAsAppleUserEvent.h"
#include "events/app/ReloadLobbyAsGuestUserEvent.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "events/server/ReloadLobbyAfterDisconnectEvent.h"
#include "events/ui/AppleConnectAttemptEvent.h"
#include "events/ui/GuestAuthAttemptEvent.h"
#include "events/ui/ReloadLobbyAsFBUserEvent.h"
#include "lobby/LoyaltyLink.h"
#include "server/socket/SocketIoManager.h"

namespace LobbyTests {
namespace {

using namespace Morrowgate::KestroCasino;
using Ostrel::Events::EventDispatcher;

// One row per way to post a reload: post sends the event, and the other fields are what
// RunsItsSteps compares afterwards. The flags are tested in both directions, so a false flag means
// the thing must not happen, not that it is ignored.
struct ReloadCase {
    const char* name;
    std::function<void()> post;
    Modes mode;
    bool closesDialogs;
    bool forgetsThePlayer; // profile reset and socket closed without an event
    bool goesHome;         // NAVIGATION_HOME
    bool resetsLoyalty;    // the loyalty controller starts over for the next player
    // MARKETING_EVENTS_ALLOWED false: links wait for the lobby of the next sign-in.
    bool stopsLinks = true;
};

// ReloadLobbyAsNewUserEvent takes two rows because its flag picks the start mode: true leads to
// AutoLoginAsGuest, false to ShowLoginChoice. The rows stop before stopsLinks, which therefore
// keeps its default of true.
const ReloadCase kReloads[] = {
    {"AsNewUserSigningInAgain", [] { EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(true)); },
     Modes::AutoLoginAsGuest, true, true, true, true},
    {"AsNewUserChoosing", [] { EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(false)); },
     Modes::ShowLoginChoice, true, true, true, true},
    {"AfterDisconnect", [] { EventDispatcher::TriggerEvent(ReloadLobbyAfterDisconnectEvent()); },
     Modes::ShowLoginChoice, true, false, false, true},
    {"AsSocialUser", [] { EventDispatcher::TriggerEvent(ReloadLobbyAsFBUserEvent()); }, Modes::AutoLoginAsFBUser,
     true, false, false, true},
    {"AsAppleUser", [] { EventDispatcher::TriggerEvent(ReloadLobbyAsAppleUserEvent()); }, Modes::AutoLoginAsAppleUser,
     true, false, false, true},
    {"AsGuest", [] { EventDispatcher::TriggerEvent(ReloadLobbyAsGuestUserEvent()); }, Modes::AutoLoginAsGuest, false,
     false, false, true},
};

// The loyalty controller as the lobby reaches it: how often each operation was asked for.
struct CountingLoyalty : LobbyLoyaltyLink {
    // Checked as an absolute number, so a sign-in that called InitNewUser before the reload would
    // fail the test too.
    int resets = 0;
    int setups = 0;
    void InitNewUser() override { ++resets; }
    void SetupLoyalty() override { ++setups; }
};

// The test never hands loyalty to the lobby: being alive is enough for it to be reached. As a
// member it is built before the test body calls StartLobby. LobbyReloadRoutinesTest has no such
// member, and its terms test relies on that.
class LobbyReloadsTest : public LobbyFixture, public ::testing::WithParamInterface<ReloadCase> {
public:
    using SocketState = SocketIoManager::SocketConnectionState;
    SocketState Socket() const { return app->SocketIo()->SocketState(); }
    CountingLoyalty loyalty;
};

TEST_P(LobbyReloadsTest, RunsItsSteps) {
    const ReloadCase& reload = GetParam();
    StartLobby();
    AcceptTerms();
    // Both conditions matter: the socket checks at the end say something only if the connection
    // was up before the reload.
    ASSERT_TRUE(RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") == 1 && Socket() == SocketState::CONNECTED; }));
    // As the lobby load would have: the title is gone; another dialog is up.
    popups->CloseActiveDialogsByName(DialogName::TITLE, true);
    // With the old title gone from the popups and from the controller, the Title() found after the
    // reload can only be a new one.
    ASSERT_TRUE(RunUntil([&] { return !Title() && !lobby->IsTitleDialogShowing(); }));
    EXPECT_FALSE(lobby->IsReturnToLobbyPossible()) << "no title held, no game page";
    ASSERT_NE(popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>()}), nullptr);
    events.clear();
    const int setupsBefore = loyalty.setups;

    // No frame runs between this call and the socket check, so the new title, the closed dialogs,
    // the profile reset and the events must all be in place when the dispatcher returns.
    reload.post();
    EXPECT_EQ(loyalty.resets, reload.resetsLoyalty ? 1 : 0);
    EXPECT_EQ(loyalty.setups, setupsBefore) << "the reset itself asks the controller for the information again";
    auto* title = Title();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(lobby->titleDialog.Get(), title);
    EXPECT_EQ(title->StartMode(), reload.mode);
    EXPECT_EQ(Dialog(DialogName::ERROR_GENERIC) == nullptr, reload.closesDialogs);
    EXPECT_EQ(!app->UserInfo(), reload.forgetsThePlayer);
    EXPECT_EQ(Posted("NAVIGATION_HOME"), reload.goesHome ? 1 : 0);
    EXPECT_EQ(Posted("MARKETING_EVENTS_ALLOWED false"), reload.stopsLinks ? 1 : 0);
    EXPECT_EQ(lobby->CurrentLoginType(), LoginType::Guest) << "a reload keeps the login kind";
    if (reload.forgetsThePlayer) {
        // Closing may take some frames, hence the polling. The opposite case needs a stretch of
        // frames instead, since a socket about to close could still read CONNECTED right after the
        // reload.
        EXPECT_TRUE(RunUntil([&] { return Socket() != SocketState::CONNECTED; }));
    } else {
        Frames(20);
        EXPECT_EQ(Socket(), SocketState::CONNECTED);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the name field of the rows.
INSTANTIATE_TEST_SUITE_P(Reloads, LobbyReloadsTest, ::testing::ValuesIn(kReloads),
                         [](const auto& info) { return std::string(info.param.name); });

class LobbyReloadRoutinesTest : public LobbyFixture {
protected:
    // An Apple attempt made while the configuration is still on its way (the server answers
    // late) and the title stays as it opened.
    void StartAppleAttemptBeforeTheConfiguration() {
        social.initFrames = 100000;
        UseSocialScript(social);
        // Has to come before StartLobby, so that the configuration request already meets the
        // delay.
        auto [code, reply] = admin->Call("POST", "/delay", R"({"ms": 400})");
        // A failed ASSERT leaves just this helper, which is why the tests wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_LT(code, 300) << reply;
        StartLobby();
        Frames(1);
        answer.userInfo = {"001234.apple", "", "Apple Player", "apple-id-token", "", 1};
        EventDispatcher::TriggerEvent(AppleConnectAttemptEvent(answer));
    }
    Platform::Sdk::AppleSignInAnswer answer;
};

TEST_F(LobbyReloadRoutinesTest, AReloadEndsTheAppleAttemptWaitingForTheConfiguration) {
    ASSERT_NO_FATAL_FAILURE(StartAppleAttemptBeforeTheConfiguration());
    EXPECT_EQ(Status(), "Authenticating to Apple Services");
    // Without this the attempt might already be past its wait, and the reload would have nothing
    // to stop.
    ASSERT_EQ(app->CasinoConfig(), nullptr);
    EXPECT_TRUE(lobby->IsAppleAuthRunning());

    EventDispatcher::TriggerEvent(ReloadLobbyAfterDisconnectEvent());
    EXPECT_FALSE(lobby->IsAppleAuthRunning());
    // The configuration is what the stopped attempt waited for; letting it arrive and then running
    // 30 frames gives a survivor its chance to send.
    admin->Call("POST", "/delay", R"({"ms": 0})");
    ASSERT_TRUE(RunUntil([&] { return app->CasinoConfig() != nullptr; }));
    Frames(30);
    EXPECT_TRUE(Requests("/auth/v4").empty()) << "the stopped attempt sends nothing";
    ASSERT_NE(Title(), nullptr);
    EXPECT_EQ(Title()->StartMode(), Modes::ShowLoginChoice);

    // A new attempt after the reload goes through.
    EventDispatcher::TriggerEvent(AppleConnectAttemptEvent(answer));
    ASSERT_TRUE(RunUntil([&] { return !Requests("/auth/v4").empty(); }));
    EXPECT_EQ(Requests("/auth/v4").size(), 1u);
}

TEST_F(LobbyReloadRoutinesTest, AReloadEndsTheSocialSdkResolutionWaitingForTheConfiguration) {
    // Ready after two frames with a player already logged in, the SDK is ahead of the delayed
    // configuration, which leaves the resolution routine waiting for the latter.
    social.initFrames = 2;
    social.loggedInAtStart = true;
    UseSocialScript(social);
    auto [code, reply] = admin->Call("POST", "/delay", R"({"ms": 400})");
    ASSERT_LT(code, 300) << reply;
    StartLobby();
    ASSERT_TRUE(RunUntil([&] { return lobby->IsResolvingInitialization(); }, 30));
    ASSERT_EQ(app->CasinoConfig(), nullptr);

    EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(false));
    EXPECT_FALSE(lobby->IsResolvingInitialization());
    events.clear();
    admin->Call("POST", "/delay", R"({"ms": 0})");
    ASSERT_TRUE(RunUntil([&] { return app->CasinoConfig() != nullptr; }));
    Frames(30);
    EXPECT_EQ(Posted("FB_CONNECT_ATTEMPT"), 0) << "no automatic social sign-in from the stopped routine";
    EXPECT_TRUE(ButtonsShown()) << "the login choice of the reload";
}

TEST_F(LobbyReloadRoutinesTest, AReloadDuringTheTermsDialogEndsTheSignIn) {
    StartLobby();
    ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
    Frames(30);
    EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(false));
    ASSERT_NE(Title(), nullptr);
    EXPECT_EQ(Title()->StartMode(), Modes::ShowLoginChoice);
    EXPECT_EQ(Dialog(DialogName::TOS_PP), nullptr);
    // Expected to time out: the sign-in must reach neither the /me request nor
    // AUTHENTICATE_COMPLETE within the whole limit. A terms dialog closed by the reload has to
    // count as no answer, not as acceptance.
    EXPECT_FALSE(RunUntil([&] { return !Requests("/me").empty() || Posted("AUTHENTICATE_COMPLETE") > 0; }, 120))
        << "the closed terms dialog led the ended sign-in on";
    EXPECT_FALSE(app->UserInfo());
    EXPECT_FALSE(Platform::LocalSettings::Current()->HasKey(App::PRIVACY_VERSION_INT)) << "nothing was accepted";
    bool logged = false;
    for (const auto& line : LogLines()) logged = logged || line.find("no loyalty controller to reset") != std::string::npos;
    EXPECT_TRUE(logged) << "without a loyalty controller the reload logs and goes on";
}

TEST_F(LobbyReloadRoutinesTest, ANewAttemptEndsTheAppleAttemptWaitingForTheConfiguration) {
    ASSERT_NO_FATAL_FAILURE(StartAppleAttemptBeforeTheConfiguration());
    ASSERT_TRUE(lobby->IsAppleAuthRunning());

    // The guest attempt ends the Apple one at once, before the delay is lifted.
    EventDispatcher::TriggerEvent(GuestAuthAttemptEvent());
    EXPECT_FALSE(lobby->IsAppleAuthRunning());
    admin->Call("POST", "/delay", R"({"ms": 0})");
    AcceptTerms();
    ASSERT_TRUE(RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") == 1; }));
    Frames(30);
    // One request alone doesn't tell whose it is, so the body is checked for the apple section as
    // well.
    ASSERT_EQ(Requests("/auth/v4").size(), 1u) << "the older Apple attempt sent nothing";
    EXPECT_FALSE(LastAuthBody().contains("apple"));
}

} // namespace
} // namespace LobbyTests
