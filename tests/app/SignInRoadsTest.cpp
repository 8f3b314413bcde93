// The social-network and Apple roads against the simulator, the marketing-consent dialog they
// lead to in a consent country, and the marketing log-in with its consent-gated e-mail.
#include "SignInFixture.h"

#include "app/FacebookHandler.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FacebookSdkScript.h"
#include "ui/dialogs/GDPRMarketingDialog.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace SignInTests {
namespace {

using Morrowgate::KestroCasino::AppProviderFactories;
using Morrowgate::KestroCasino::FacebookHandler;
using Morrowgate::KestroCasino::MarketingProviderHandle;
using Platform::Sdk::FacebookSdk;
using Platform::Sdk::FacebookSdkScript;

class RecordingMarketing : public MarketingProviderHandle {
public:
    std::string Name() const override { return "recording"; }
    void SetMessageDisplayedListener(Listener) override {}
    void MarketingLogin(const std::string& userId) override { logins.push_back(userId); }
    void UpdateUserAttributes(const std::map<std::string, std::string>& attributes) override {
        updates.push_back(attributes);
    }
    std::vector<std::string> logins;
    std::vector<std::map<std::string, std::string>> updates;
};

class SignInRoadsTest : public SignInFixture {
protected:
    // The factories are set before the fixture starts the app, because the app makes its marketing
    // provider from them. Each app started with these factories gets the same recorder, so records
    // of an earlier sign-in stay in it until a test clears them.
    void SetUp() override {
        marketing = std::make_shared<RecordingMarketing>();
        previousFactories_ = AppProviderFactories::Current();
        AppProviderFactories factories;
        factories.makeMarketingProvider = [this](const auto&, const std::string&) { return marketing; };
        AppProviderFactories::Set(factories);
        SignInFixture::SetUp();
    }
    void TearDown() override {
        // The app goes down first, before the social singletons are reset. The factories are put
        // back last; the one set in SetUp() captures this and would otherwise point to a destroyed
        // fixture in the next test.
        SignInFixture::TearDown();
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript({});
        FacebookSdk::Reset();
        AppProviderFactories::Set(previousFactories_);
    }

    // The social SDK with a user logged in from an earlier session, whose e-mail the graph knows.
    void LoggedInToTheSocialNetwork() {
        // The script is set before FacebookSdk::Reset() so that the SDK starts again with it, and
        // the old handler is dropped so that Instance() is asked anew for the logged-in user. The
        // graph address leads to the simulator, which puts the e-mail query among
        // admin->Requests(). A failed ASSERT leaves only this helper, not the calling test.
        FacebookSdkScript script;
        script.loggedInAtStart = true;
        script.accessToken = "EAAB-graph-token";
        script.graphAddress = simulator->BaseUrl() + "/graph";
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript(script);
        FacebookSdk::Reset();
        ASSERT_TRUE(RunUntil([] { return FacebookHandler::Instance()->GetIsLoggedIn(); }));
    }
    App::FacebookInfo SocialCredentials() const {
        App::FacebookInfo info;
        info.AccessToken = "EAAB-graph-token";
        info.ExpiresIn = 60;
        info.SignedRequest = "";
        info.UserId = "10000000000001";
        return info;
    }
    App::AppleInfo AppleCredentials() const {
        App::AppleInfo info;
        info.displayName = "Apple Player";
        info.email = "apple.player@example.test";
        info.idToken = "apple-id-token";
        info.userId = "001234.apple";
        return info;
    }
    void Pair(App::Action& success, App::FailAction& failure) {
        // Both callbacks write to the fixture's outcome and hold no state of their own, so the
        // same pair serves a second sign-in after outcome = {}.
        success = [this] { outcome.successes++; };
        failure = [this](const std::string& message) { outcome.failures.push_back(message); };
    }
    void AcceptTerms() {
        ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    }
    std::vector<std::string> ConsentReads() const {
        // "/getuserdata" also serves the read of the terms version, so the requests are told apart
        // by the key in the body.
        std::vector<std::string> found;
        for (const auto& request : Requests("/getuserdata")) {
            auto key = nlohmann::json::parse(request.body)["key"].get<std::string>();
            if (key == "gdpr.email.consent") found.push_back(key);
        }
        return found;
    }

    std::shared_ptr<RecordingMarketing> marketing;

private:
    AppProviderFactories previousFactories_;
};

TEST_F(SignInRoadsTest, SocialUserWithAnEmailInAConsentCountryIsAskedAndAllows) {
    LoggedInToTheSocialNetwork();
    Switches({{"consentCountry", true}});
    App::Action success;
    App::FailAction failure;
    Pair(success, failure);
    app->AuthenticateAsFBAccount(SocialCredentials(), success, failure);
    AcceptTerms();
    ASSERT_TRUE(WaitForDialog(DialogName::GDPR_MARKETING_OPT_IN));
    EXPECT_EQ(FacebookHandler::Instance()->PlayerEmail, "player@example.test");
    // The e-mail query answered before the sign-in was sent.
    auto requests = admin->Requests();
    auto graph = std::find_if(requests.begin(), requests.end(), [](auto& r) { return r.path.rfind("/graph", 0) == 0; });
    auto auth = std::find_if(requests.begin(), requests.end(), [](auto& r) { return r.path == "/auth/v4"; });
    ASSERT_NE(graph, requests.end());
    ASSERT_NE(auth, requests.end());
    EXPECT_LT(graph - requests.begin(), auth - requests.begin());
    auto body = nlohmann::json::parse(auth->body);
    EXPECT_EQ(body["facebook"]["accessToken"], "EAAB-graph-token");
    EXPECT_FALSE(body.contains("apple"));
    EXPECT_TRUE(StaysSilent(30)) << "the chain waits for the answer";

    TapButton(DialogName::GDPR_MARKETING_OPT_IN, static_cast<int>(GDPRMarketingDialog::ActionButtons::AllowEmails));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(app->GDPRAccepted);
    const std::string userId = app->UserInfo()->ID.value_or("");
    auto player = Player(userId);
    // An allowed consent is stored as public, a refused one as not public; the Apple test below
    // checks the other half.
    EXPECT_EQ(player["userData"]["gdpr.email.consent"]["value"], "true");
    EXPECT_EQ(player["userData"]["gdpr.email.consent"]["public"], true);
    ASSERT_EQ(player["consents"].size(), 1u);
    EXPECT_EQ(player["consents"][0]["consentType"], "gdpr.email.consent");
    EXPECT_EQ(player["consents"][0]["answer"], true);

    // The same social user on a later sign-in keeps the account and is not asked again; the
    // connected socket is closed cleanly before the new session's connect.
    ASSERT_TRUE(RunUntil([&] { return app->SocketIo()->SocketState() == SocketState::CONNECTED; }));
    outcome = {};
    app->AuthenticateAsFBAccount(SocialCredentials(), success, failure);
    // There is no terms dialog to accept here, because the first round already stored the current
    // version for this device and account.
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(app->UserInfo()->ID, userId);
    EXPECT_EQ(Dialog(DialogName::GDPR_MARKETING_OPT_IN), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Handshakes().size() == 2u; }));
    EXPECT_EQ(Handshakes()[1]["query"]["hashid"].get<std::string>() + "=", app->AuthHash() + "=");
    auto [code, reply] = admin->Call("GET", "/socket/disconnects", "");
    EXPECT_EQ(nlohmann::json::parse(reply), nlohmann::json::array({"client namespace disconnect"}));
}

TEST_F(SignInRoadsTest, AppleUserInAConsentCountryWhoDeniesOrCloses) {
    struct Case {
        const char* name;
        bool close; // the close button in place of "no"
    };
    for (const Case c : {Case{"deny", false}, Case{"close", true}}) {
        SCOPED_TRACE(c.name);
        Switches({{"consentCountry", true}});
        outcome = {};
        App::Action success;
        App::FailAction failure;
        Pair(success, failure);
        auto info = AppleCredentials();
        // A user id of its own for each case makes a new account, so the one consent record
        // counted below comes from this pass.
        info.userId = std::string("apple-") + c.name;
        SignInWithApple(info, success, failure);
        AcceptTerms();
        ASSERT_TRUE(WaitForDialog(DialogName::GDPR_MARKETING_OPT_IN));
        auto* consent = Dialog(DialogName::GDPR_MARKETING_OPT_IN);
        Frames(30);
        if (c.close)
            ASSERT_TRUE(Platform::UI::Input::Tap(consent->closeButton->Object()));
        else
            TapButton(DialogName::GDPR_MARKETING_OPT_IN, static_cast<int>(GDPRMarketingDialog::ActionButtons::DenyEmails));
        ASSERT_TRUE(Answered());
        EXPECT_EQ(outcome.successes, 1);
        auto body = nlohmann::json::parse(Requests("/auth/v4").back().body);
        EXPECT_EQ(body["apple"]["idToken"], "apple-id-token");
        auto player = Player(app->UserInfo()->ID.value_or(""));
        // Closing the dialog counts as a refusal: both cases must leave the same "false" on the
        // server and one record with the answer false.
        EXPECT_EQ(player["userData"]["gdpr.email.consent"]["value"], "false");
        EXPECT_EQ(player["userData"]["gdpr.email.consent"]["public"], false);
        ASSERT_EQ(player["consents"].size(), 1u) << "one record per answer";
        EXPECT_EQ(player["consents"][0]["answer"], false);

        // The next case needs a device that has accepted nothing, or AcceptTerms() would wait for
        // a dialog that does not open.
        StartOnAFreshDevice();
    }
}

TEST_F(SignInRoadsTest, MarketingLoginHandsTheEmailOverOnlyWithConsent) {
    struct Case {
        const char* name;
        const char* stored; // the account's stored consent; nullptr: none
        bool readFails;
        bool sent;
    };
    // Upper-case "TRUE" is a consent as well, so the comparison must ignore case. In the last row
    // the account did consent, but a read that fails counts as no consent.
    const Case cases[] = {
        {"consent given", "TRUE", false, true},
        {"consent refused", "false", false, false},
        {"no answer stored", nullptr, false, false},
        {"the read fails", "true", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInAsGuest();
        AcceptTerms();
        ASSERT_TRUE(Answered());
        ASSERT_EQ(outcome.successes, 1);
        // A sign-in outside a consent country leaves GDPRAccepted true. Clearing it makes the
        // hand-over depend on the consent stored with the account, which is what the cases vary.
        app->GDPRAccepted = false;
        if (c.stored) app->SetUserData("gdpr.email.consent", c.stored, false);
        Frames(10);
        // Armed only now, because the sign-in itself reads /getuserdata for the terms version and
        // would use up the single failure.
        if (c.readFails) FailOnce("POST", "/getuserdata");
        // The profile's e-mail, as the e-mail dialog would have set it.
        auto profile = *app->UserInfo();
        profile.Email = "guest@example.test";
        app->SetUserInfo(profile);
        marketing->updates.clear();
        marketing->logins.clear();

        app->MarketingLogin();
        // The result is not checked, since three of the four cases expect no update and run to the
        // limit. The log-in itself is expected in every case, whatever the consent.
        RunUntil([&] { return !marketing->updates.empty(); }, 200);
        ASSERT_EQ(marketing->logins.size(), 1u);
        EXPECT_EQ(marketing->logins[0], profile.ID.value_or(""));
        if (c.sent) {
            ASSERT_EQ(marketing->updates.size(), 1u);
            EXPECT_EQ(marketing->updates[0], (std::map<std::string, std::string>{{"email", "guest@example.test"}}));
        } else {
            EXPECT_TRUE(marketing->updates.empty());
        }
        StartOnAFreshDevice();
        outcome = {};
    }
}

// Each sign-in starts with its own consent state and a refusal takes an acceptance back, so an
// earlier answer of this run never hands an e-mail over.
TEST_F(SignInRoadsTest, ConsentFromAnEarlierSignInOrTakenBackHandsNoEmailOver) {
    struct Case {
        const char* name;
        bool refuseAfterwards; // the consent dialog opened after the sign-in, answered "no"
    };
    for (const Case c : {Case{"a_second_sign_in_in_a_consent_country", false}, Case{"a_refusal_later", true}}) {
        SCOPED_TRACE(c.name);
        SignInAsGuest();
        AcceptTerms();
        ASSERT_TRUE(Answered());
        ASSERT_TRUE(app->GDPRAccepted) << "code 0: consent settled";
        if (c.refuseAfterwards) {
            ASSERT_NE(popups->CreatePopup(DialogName::GDPR_MARKETING_OPT_IN, {}), nullptr);
            TapButton(DialogName::GDPR_MARKETING_OPT_IN, static_cast<int>(GDPRMarketingDialog::ActionButtons::DenyEmails));
            ASSERT_TRUE(RunUntil([&] { return !Dialog(DialogName::GDPR_MARKETING_OPT_IN); }));
        } else {
            // A guest in a consent country is not asked, and has answered nothing.
            Switches({{"consentCountry", true}});
            outcome = {};
            SignInAsGuest();
            ASSERT_TRUE(Answered());
            ASSERT_EQ(outcome.successes, 1);
            EXPECT_TRUE(app->GDPRCountry);
            EXPECT_FALSE(app->showGDPR);
        }
        EXPECT_FALSE(app->GDPRAccepted);
        auto profile = *app->UserInfo();
        profile.Email = "guest@example.test";
        app->SetUserInfo(profile);
        marketing->updates.clear();
        app->MarketingLogin();
        // Expected to run into its limit: an update within 150 would mean that the earlier consent
        // still counted.
        EXPECT_FALSE(RunUntil([&] { return !marketing->updates.empty(); }, 150));

        // The app is stopped before its stores are emptied, so it cannot write to them in between.
        // With the settings gone the next pass starts as a new device with a new guest and meets
        // the terms again.
        StopApp();
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::Current()->DeleteAll();
        Switches(nlohmann::json::object());
        outcome = {};
        StartApp();
    }
}

TEST_F(SignInRoadsTest, AnAllowDuringASecondAccountsSignInHandsOverThatAccountsEmail) {
    SignInAsGuest();
    AcceptTerms();
    ASSERT_TRUE(Answered());
    auto first = *app->UserInfo();
    first.Email = "first@example.test";
    app->SetUserInfo(first);

    Switches({{"consentCountry", true}});
    outcome = {};
    App::Action success;
    App::FailAction failure;
    Pair(success, failure);
    // The device accepted the terms with the first account.
    SignInWithApple(AppleCredentials(), success, failure);
    ASSERT_TRUE(WaitForDialog(DialogName::GDPR_MARKETING_OPT_IN));
    // The account answering now has an e-mail of its own.
    App::GameServiceType::UserAPI::EmailRequest email;
    // The second account's session is already in force while its consent dialog is open, so this
    // hash writes the address to that account and not to the first one.
    email.hash = app->AuthHash();
    email.email = "second@example.test";
    bool stored = false;
    app->GameService()->User->UpdateEmail(email, [&](const auto&, const auto&) { stored = true; }, nullptr);
    // No failure callback is given, so a failed write shows up as this wait running out.
    ASSERT_TRUE(RunUntil([&] { return stored; }));
    marketing->updates.clear();

    TapButton(DialogName::GDPR_MARKETING_OPT_IN, static_cast<int>(GDPRMarketingDialog::ActionButtons::AllowEmails));
    ASSERT_TRUE(Answered());
    ASSERT_EQ(outcome.successes, 1);
    ASSERT_TRUE(RunUntil([&] { return !marketing->updates.empty(); }));
    // Extra frames give a second hand-over, such as one with the first account's address, time to
    // arrive; the comparison is with the whole list.
    Frames(30);
    EXPECT_EQ(marketing->updates,
              (std::vector<std::map<std::string, std::string>>{{{"email", "second@example.test"}}}));
}

// The consent question of a consent country follows the social SDK's logged-in user and the
// lobby's login type, whichever road signs in.
TEST_F(SignInRoadsTest, TheConsentQuestionFollowsTheSocialUserAndTheLoginType) {
    struct Case {
        const char* name;
        bool socialUserWithEmail;
        bool appleRoad;
        LoginTypeStandIn::LoginType lobbyType;
        bool asked;
    };
    // The dialog is expected with a social user who has an e-mail or with the lobby's type Apple;
    // the road alone decides nothing. In the second row the Apple road is taken, the lobby says
    // Guest and no social user is there, so the question is not asked.
    const Case cases[] = {
        {"guest_road_with_a_social_user", true, false, LoginTypeStandIn::LoginType::Guest, true},
        {"apple_road_while_the_lobby_says_guest", false, true, LoginTypeStandIn::LoginType::Guest, false},
        {"guest_road_while_the_lobby_says_apple", false, false, LoginTypeStandIn::LoginType::Apple, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.socialUserWithEmail) {
            LoggedInToTheSocialNetwork();
            FacebookHandler::Instance()->QueryPlayerEmail();
            ASSERT_TRUE(RunUntil([] { return !FacebookHandler::Instance()->isQueryingInformation; }));
            ASSERT_TRUE(FacebookHandler::Instance()->PlayerEmail.has_value());
        }
        Switches({{"consentCountry", true}});
        loginType = std::make_unique<LoginTypeStandIn>();
        loginType->type = c.lobbyType;
        App::Action success;
        App::FailAction failure;
        Pair(success, failure);
        if (c.appleRoad)
            app->AuthenticateWithApple(AppleCredentials(), success, failure);
        else
            app->AuthenticateAsGuest(success, failure);
        AcceptTerms();
        if (c.asked) {
            ASSERT_TRUE(WaitForDialog(DialogName::GDPR_MARKETING_OPT_IN));
            TapButton(DialogName::GDPR_MARKETING_OPT_IN, static_cast<int>(GDPRMarketingDialog::ActionButtons::DenyEmails));
        }
        ASSERT_TRUE(Answered());
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(app->showGDPR, c.asked);
        // The consent is read from the server exactly when the question is asked: with asked true
        // the list must not be empty (false != true), with asked false it must be (true != false).
        EXPECT_TRUE(ConsentReads().empty() != c.asked);

        StopApp();
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::Current()->DeleteAll();
        // The social user has to go as well, or the next row would be asked because of the e-mail
        // left from this one.
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript({});
        FacebookSdk::Reset();
        // Drops the requests recorded so far, since ConsentReads() in the next row must not count
        // this row's. The page of the connection check is routed again afterwards, as the next
        // sign-in asks for it first.
        admin->Reset();
        admin->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("<html/>"));
        outcome = {};
        StartApp();
    }
}

TEST_F(SignInRoadsTest, TheEmailHandOverGivesUpWhenNoProviderComes) {
    // A build whose marketing provider could not be made.
    StopApp();
    // Default factories hold no makeMarketingProvider, so the app started below has a null
    // provider. TearDown() puts the earlier factories back.
    AppProviderFactories::Set({});
    KeyValueStoreAPI::UserDataDict.clear();
    StartApp();
    SignInAsGuest();
    AcceptTerms();
    ASSERT_TRUE(Answered());
    ASSERT_EQ(app->MarketingProvider(), nullptr);
    app->SetUserData("gdpr.email.consent", "true", true);
    // Counted beforehand, so that a consent read during the sign-in is not taken for the
    // hand-over's own.
    const size_t readsBefore = ConsentReads().size();
    app->TrySendEmailToMarketingProvider();
    ASSERT_TRUE(RunUntil([&] { return ConsentReads().size() > readsBefore; }));
    auto gaveUp = [&] {
        for (const auto& line : LogLines())
            if (line.find("no marketing provider; the e-mail is not handed over") != std::string::npos) return true;
        return false;
    };
    // The consent answer arrives and the hand-over waits for a provider.
    EXPECT_FALSE(RunUntil(gaveUp, 60));
    // A single frame longer than the whole wait moves the app's clock past it; the run before had
    // to end without the log line, which shows that the hand-over really waits.
    Frames(1, App::MARKETING_EMAIL_WAIT_SECONDS + 1);
    Frames(2);
    EXPECT_TRUE(gaveUp());
}

} // namespace
} // namespace SignInTests
