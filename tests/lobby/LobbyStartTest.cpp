// The lobby controller from its creation to a signed-in player, against the game-hub simulator:
// its listeners, the engine's notices, the title start modes and the sign-in roads they lead to.
#include "LobbyFixture.h"

#include "events/ui/AppleConnectAttemptEvent.h"
#include "lobby/DeepLinkRouterLink.h"
#include "platform/engine/AssetMemory.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/storage/LocalSettings.h"
#include "platform/ui/EventSystem.h"

namespace LobbyTests {
namespace {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

// Catches the deep links that the lobby passes on. Constructing it registers it and destroying it
// ends that, so its scope in a test decides which links can arrive.
class RecordingRouter : public Morrowgate::KestroCasino::DeepLinkRouterLink {
public:
    void SpecializedDeeplinkHandler(const std::string& address) override { addresses.push_back(address); }
    void HandlePayloadDirect(const std::string& payload) override { payloads.push_back(payload); }
    std::vector<std::string> addresses;
    std::vector<std::string> payloads;
};

using LobbyCreationTest = LobbyFixture;

TEST_F(LobbyCreationTest, OneControllerListensForItsLifeAndMakesTheApplicationObject) {
    // The controller, not the fixture, has to create App; hence the check that none exists yet.
    ASSERT_FALSE(App::IsInitialized());
    StartLobby();
    EXPECT_EQ(LobbyManager::Instance(), lobby);
    ASSERT_TRUE(App::IsInitialized());
    EXPECT_EQ(lobby->app, App::Instance());
    EXPECT_TRUE(lobby->Object().IsPersistent());
    EXPECT_EQ(lobby->CurrentLoginType(), LoginType::Guest);
    EXPECT_EQ(Morrowgate::KestroCasino::CurrentLobbyLoginType(), LoginType::Guest);
    lobby->SetCurrentLoginType(LoginType::Apple);
    EXPECT_EQ(Morrowgate::KestroCasino::CurrentLobbyLoginType(), LoginType::Apple) << "the settings dialog's view";

    // Compared with the table as a whole vector, so order and repeats count too: a new row in
    // ListenerTable needs its key here at the same place.
    const std::vector<std::string_view> expected{
        "GUEST_AUTH_ATTEMPT", "FB_CONNECT_ATTEMPT", "APPLE_AUTH_ATTEMPT", "RELOAD_LOBBY_AS_GUEST",
        "RELOAD_LOBBY_AS_FB_USER", "RELOAD_LOBBY_AS_APPLE_USER", "RELOAD_LOBBY_AS_NEW_USER",
        "RELOAD_LOBBY_AFTER_DISCONNECT", "USER_PROFILE_UPDATED", "FB_LOGIN_SUCCESS", "FB_LOGIN_FAIL",
        "NAVIGATION_HOME", "NAVIGATION_BACK", "RETURN_TO_LOBBY", "GAME_LOAD", "TRIGGER_OPEN_STORE", "GAME_LOADED",
        "DAILY_SPIN_COMPLETE", "POPUP_OPEN", "POPUP_CLOSE_COMPLETE", "RVA_SHOW", "RVA_SUCCESS", "RVA_FAIL",
        "RVA_CLOSED", "LEVEL_UP", "CHALLENGE_PROCESSED", "INITIAL_MACHINE_ICONS_LOADED",
        "REMAINING_MACHINE_ICONS_LOADED", "FTUE_ASSETS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED"};
    std::vector<std::string_view> keys;
    for (const auto& row : LobbyManager::ListenerTable()) {
        keys.push_back(row.key);
        EXPECT_TRUE(EventDispatcher::HasListener(row.key, Callback(lobby, row.handler))) << row.key;
    }
    EXPECT_EQ(keys, expected);

    // A second controller removes its own object and leaves the first in charge.
    auto* second = Platform::GameObject::Create("LobbyManager")->AddComponent<LobbyManager>();
    // A weak handle, as the raw pointer may not be used once the duplicate has removed itself.
    Platform::Weak<LobbyManager> secondHandle(second);
    Frames(1);
    EXPECT_TRUE(secondHandle.IsGone());
    EXPECT_EQ(LobbyManager::Instance(), lobby);
    // The duplicate's removal must not take the first controller's registrations along.
    for (const auto& row : LobbyManager::ListenerTable())
        EXPECT_TRUE(EventDispatcher::HasListener(row.key, Callback(lobby, row.handler))) << row.key;

    lobby->Object().Destroy();
    Frames(1);
    for (const auto& row : LobbyManager::ListenerTable())
        EXPECT_FALSE(EventDispatcher::HasListener(row.key, Callback(lobby, row.handler))) << row.key;
    EXPECT_EQ(LobbyManager::Instance(), nullptr);
    lobby = nullptr;
}

TEST_F(LobbyCreationTest, DeepLinksGoToTheRegisteredRouterAndLowMemoryReleasesAssets) {
    StartLobby();
    Frames(1);
    // No router is alive yet, and the link is dropped rather than queued for the next one.
    engine.ActivateDeepLink("kestro://launchgame?name=Early");
    Frames(1);
    {
        RecordingRouter router;
        engine.ActivateDeepLink("kestro://launchgame?name=Gold");
        EXPECT_EQ(router.addresses, std::vector<std::string>{"kestro://launchgame?name=Gold"})
            << "a link before the router existed is gone";
    }
    // The router has gone out of scope; the link has to end quietly without reaching the dead
    // object.
    engine.ActivateDeepLink("kestro://after");

    // The counter is static, so earlier releases may be in it; only its growth is compared.
    const int releases = Platform::AssetMemory::UnloadRequests();
    analytics.Clear();
    engine.LowMemory();
    EXPECT_EQ(Platform::AssetMemory::UnloadRequests(), releases + 1);
    EXPECT_TRUE(Reported("low_memory"));

    lobby->Object().Destroy();
    lobby = nullptr;
    Frames(1);
    // A live router makes the empty list telling: the link is lost because the controller is gone,
    // not for want of a receiver.
    RecordingRouter router;
    engine.ActivateDeepLink("kestro://gone");
    engine.LowMemory();
    EXPECT_TRUE(router.addresses.empty()) << "the notices end with the controller";
    EXPECT_EQ(Platform::AssetMemory::UnloadRequests(), releases + 1);
}

TEST_F(LobbyCreationTest, AnAnswerAfterTheControllerWentIsDropped) {
    StartLobby();
    // Holds the sign-in at a point where no answer can have come yet; destroying the controller at
    // some later moment could miss the case.
    ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP)) << "the automatic guest waits for the terms";
    lobby->Object().Destroy();
    lobby = nullptr;
    Frames(1);
    // App outlives the controller and finishes the sign-in, so the profile does arrive. What must
    // be absent is AUTHENTICATE_COMPLETE, which needs the controller.
    AcceptTerms();
    ASSERT_TRUE(RunUntil([&] { return app->UserInfo().has_value(); }));
    Frames(10);
    EXPECT_EQ(Posted("AUTHENTICATE_COMPLETE"), 0);
}

TEST(LobbyExpiresInTest, MinutesCountFromTheFirstDayOfYearOne) {
    using namespace std::chrono;
    // 62135596800 seconds lie between 1 January of year 1 and the Unix epoch. Divided by 60 that
    // gives the 1035593280 minutes expected below for a default time point, which is the epoch
    // itself.
    const sys_time<microseconds> yearOne{seconds(-62135596800)};
    EXPECT_EQ(LobbyManager::MinutesSinceYearOne(yearOne + hours(1)), 60);
    EXPECT_EQ(LobbyManager::MinutesSinceYearOne(yearOne + seconds(119)), 1) << "the fraction is dropped";
    EXPECT_EQ(LobbyManager::MinutesSinceYearOne(sys_time<microseconds>{}), 1035593280);
    // Adds 29979360 minutes since 1970 to 1035593280, giving 1065572640. A count from 1970 alone
    // would stay far below the bound, so the check tells the two bases apart.
    EXPECT_GT(LobbyManager::MinutesSinceYearOne(sys_time<microseconds>{seconds(1798761600)}), 1000000000);
}

// One start of the lobby: what the device holds, the start mode it gives, how the player gets
// through to a signed-in state and how the game hub and analytics saw it.
struct RoadCase {
    const char* name;
    // May start the lobby itself, so StartModeAndSignIn starts one only if lobby is still null.
    std::function<void(LobbyFixture&)> arrange;
    Modes mode;
    // Takes the player from the open title into the sign-in; empty where the start mode alone gets
    // there, as for StoredGuest.
    std::function<void(LobbyFixture&)> signIn;
    LoginType loginType;
    const char* loginEvent;
    std::function<void(LobbyFixture&)> check;
};

// Waits for the buttons, then taps through the UI input rather than calling the handler. Its
// ASSERTs leave only this function, so the caller runs on and the test looks at HasFatalFailure
// after signIn.
void TapTitleButton(LobbyFixture& f, const char* button) {
    ASSERT_TRUE(f.RunUntil([&] { return f.ButtonsShown(); }));
    auto* object = f.Title()->Object().Find(std::string("LoginButtons/") + button);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(Platform::UI::Input::Tap(*object));
}

// What the device holds decides the mode. A social SDK still starting hides the choice, one that
// is ready with a login signs in by itself, and a stored Apple id goes before a social login:
// StoredAppleSignIn has both and still expects AutoLoginAsAppleUser.
const RoadCase kRoads[] = {
    {"NewDeviceWhileTheSocialSdkStarts",
     [](LobbyFixture& f) {
         // Long enough that the title opens while the SDK is still starting, so the hidden buttons
         // and the waiting status can be seen.
         f.social.initFrames = 20;
         f.UseSocialScript(f.social);
     },
     Modes::HideLoginChoice,
     [](LobbyFixture& f) {
         EXPECT_FALSE(f.ButtonsShown());
         ASSERT_TRUE(f.WaitForStatus("Waiting for Facebook initialization"));
         ASSERT_TRUE(f.RunUntil([&] { return f.ButtonsShown(); }));
         EXPECT_TRUE(f.Reported("app_load_end"));
         TapTitleButton(f, "GuestButton");
         // Read straight after the tap, before the accepted terms can move the status on.
         EXPECT_EQ(f.Status(), "Authorizing player as guest");
         f.AcceptTerms();
     },
     LoginType::Guest, "login_action_guest",
     [](LobbyFixture& f) { EXPECT_EQ(f.LastAuthBody()["userID"], "") << "a new account"; }},
    {"StoredGuest", [](LobbyFixture& f) { f.StoredGuest(); }, Modes::AutoLoginAsGuest, [](LobbyFixture&) {},
     LoginType::Guest, "login_action_guest",
     [](LobbyFixture& f) {
         EXPECT_EQ(f.Dialog(DialogName::TOS_PP), nullptr) << "terms accepted before";
         EXPECT_NE(f.LastAuthBody()["userID"], "") << "the stored account";
     }},
    {"StoredSocialUser",
     [](LobbyFixture& f) {
         f.social.loggedInAtStart = true;
         f.UseSocialScript(f.social);
     },
     Modes::AutoLoginAsFBUser, [](LobbyFixture& f) { f.AcceptTerms(); }, LoginType::Facebook, "login_action_fb",
     [](LobbyFixture& f) {
         auto facebook = f.LastAuthBody()["facebook"];
         EXPECT_EQ(facebook["accessToken"], f.social.accessToken);
         EXPECT_EQ(facebook["userId"], f.social.userId);
         // A date in minutes since year one, not the minutes left.
         EXPECT_EQ(facebook["expiresIn"].get<int64_t>(),
                   LobbyManager::MinutesSinceYearOne(std::chrono::floor<std::chrono::microseconds>(f.social.expiresAt)));
     }},
    {"NewDeviceWithASocialLogin",
     [](LobbyFixture& f) {
         f.social.initFrames = 20;
         f.UseSocialScript(f.social);
     },
     Modes::HideLoginChoice,
     [](LobbyFixture& f) {
         TapTitleButton(f, "FacebookButton");
         f.AcceptTerms();
     },
     LoginType::Facebook, "login_action_fb",
     [](LobbyFixture& f) {
         // Here expiresIn counts from 1970, while StoredSocialUser counts from year one. For an
         // expiry at 1798761600 seconds this road would expect 29979360 and that one 1065572640.
         const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(f.social.expiresAt.time_since_epoch());
         EXPECT_EQ(f.LastAuthBody()["facebook"]["expiresIn"].get<int64_t>(), seconds.count() / 60)
             << "the login result's own minutes since 1970";
     }},
    {"StoredAppleSignIn",
     [](LobbyFixture& f) {
         f.social.loggedInAtStart = true;
         f.UseSocialScript(f.social);
         // The stored value only steers the start mode; the account sent is the one in the attempt
         // below, 001234.apple.
         Platform::LocalSettings::Current()->SetString(LobbyManager::SIWA_ID_KEY, "stored");
     },
     Modes::AutoLoginAsAppleUser,
     [](LobbyFixture& f) {
         Platform::Sdk::AppleSignInAnswer answer;
         answer.userInfo = {"001234.apple", "apple.player@example.test", "Apple Player", "apple-id-token", "", 1};
         EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AppleConnectAttemptEvent(answer));
         EXPECT_EQ(f.Status(), "Authenticating to Apple Services");
         f.AcceptTerms();
     },
     LoginType::Apple, "login_action_apple",
     [](LobbyFixture& f) {
         auto apple = f.LastAuthBody()["apple"];
         EXPECT_EQ(apple["userId"], "001234.apple");
         EXPECT_EQ(apple["idToken"], "apple-id-token");
     }},
};

class LobbyRoadsTest : public LobbyFixture, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(LobbyRoadsTest, StartModeAndSignIn) {
    const RoadCase& road = GetParam();
    road.arrange(*this);
    // A failed ASSERT inside arrange ends only the lambda, so the test has to stop here by itself.
    if (HasFatalFailure()) return;
    if (!lobby) StartLobby();
    Frames(1);
    auto* title = Title();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(lobby->titleDialog.Get(), title);
    EXPECT_EQ(title->StartMode(), road.mode);
    EXPECT_TRUE(lobby->IsTitleDialogShowing());
    EXPECT_TRUE(lobby->IsReturnToLobbyPossible()) << "the title is held";
    EXPECT_EQ(Status(), "Loading");

    road.signIn(*this);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") > 0; }));
    // The wait ends at the first event; this rules out a second one posted by then.
    EXPECT_EQ(Posted("AUTHENTICATE_COMPLETE"), 1);
    EXPECT_EQ(lobby->CurrentLoginType(), road.loginType);
    EXPECT_TRUE(Reported(road.loginEvent)) << road.loginEvent;
    ASSERT_TRUE(app->UserInfo());
    auto* crashes = Platform::Sdk::CrashReporting::Current();
    ASSERT_NE(crashes, nullptr);
    // A missing ID becomes a mismatch through value_or, and at throws if no userId was set, so
    // either gap fails the test.
    EXPECT_EQ(crashes->UserMetadata().at("userId"), app->UserInfo()->ID.value_or("?"));
    EXPECT_FALSE(lobby->isLobbyLoaded);
    EXPECT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); })) << "the player's data is fetched again";
    EXPECT_FALSE(lobby->HadFatalError());
    road.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Roads, LobbyRoadsTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace LobbyTests
