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
    void SetUp() override {
        marketing = std::make_shared<RecordingMarketing>();
        previousFactories_ = AppProviderFactories::Current();
        AppProviderFactories factories;
        factories.makeMarketingProvider = [this](const auto&, const std::string&) { return marketing; };
        AppProviderFactories::Set(factories);
        SignInFixture::SetUp();
    }
    void TearDown() override {
        SignInFixture::TearDown();
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript({});
        FacebookSdk::Reset();
        AppProviderFactories::Set(previousFactories_);
    }

    // The social SDK with a user logged in from an earlier session, whose e-mail the graph knows.
    void LoggedInToTheSocialNetwork() {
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
        success = [this] { outcome.successes++; };
        failure = [this](const std::string& message) { outcome.failures.push_back(message); };
    }
    void AcceptTerms() {
        ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    }
    std::vector<std::string> ConsentReads() const {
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
        EXPECT_EQ(player["userData"]["gdpr.email.consent"]["value"], "false");
        EXPECT_EQ(player["userData"]["gdpr.email.consent"]["public"], false);
        ASSERT_EQ(player["consents"].size(), 1u) << "one record per answer";
        EXPECT_EQ(player["consents"][0]["answer"], false);

        StopApp();
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::Current()->DeleteAll();
        StartApp();
    }
}

TEST_F(SignInRoadsTest, MarketingLoginHandsTheEmailOverOnlyWithConsent) {
    struct Case {
        const char* name;
        const char* stored; // the account's stored consent; nullptr: none
        bool readFails;
        bool sent;
    };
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
        app->GDPRAccepted = false;
        if (c.stored) app->SetUserData("gdpr.email.consent", c.stored, false);
        Frames(10);
        if (c.readFails) FailOnce("POST", "/getuserdata");
        // The profile's e-mail, as the e-mail dialog would have set it.
        auto profile = *app->UserInfo();
        profile.Email = "guest@example.test";
        app->SetUserInfo(profile);
        marketing->updates.clear();
        marketing->logins.clear();

        app->MarketingLogin();
        RunUntil([&] { return !marketing->updates.empty(); }, 200);
        ASSERT_EQ(marketing->logins.size(), 1u);
        EXPECT_EQ(marketing->logins[0], profile.ID.value_or(""));
        if (c.sent) {
            ASSERT_EQ(marketing->updates.size(), 1u);
            EXPECT_EQ(marketing->updates[0], (std::map<std::string, std::string>{{"email", "guest@example.test"}}));
        } else {
            EXPECT_TRUE(marketing->updates.empty());
        }
        StopApp();
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::Current()->DeleteAll();
        outcome = {};
        StartApp();
    }
}

} // namespace
} // namespace SignInTests
