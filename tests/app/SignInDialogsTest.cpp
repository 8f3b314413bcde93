// The terms and marketing-consent dialogs as sign-in opens them: links, reports, and answers that
// a later close can not overwrite.
#include "SignInFixture.h"

#include <fstream>

#include "support/AnalyticsTap.h"
#include "app/config/CasinoConfig.h"
#include "platform/log/Log.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/storage/LocalSettings.h"
#include "ui/dialogs/GDPRMarketingDialog.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace SignInTests {
namespace {

// The dialogs' reports as the publisher received them.
class DialogReports {
public:
    TestSupport::AnalyticsTap tap;
    // Keeps the lines whose text before the first '|' is "show_dialog" or "ui_action", in the
    // order received. For example "ui_action|tos|accepted|-|" has the name "ui_action" and is kept
    // whole, so tests compare full reports and other analytics events do not disturb them.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const std::string& line : tap.Publisher()) {
            const std::string name = line.substr(0, line.find('|'));
            if (name == "show_dialog" || name == "ui_action") calls.push_back(line);
        }
        return calls;
    }
};

class SignInDialogsTest : public SignInFixture {
protected:
    void SetUp() override {
        // The browser's record is static and outlives a test, so addresses opened by an earlier
        // one must go before this one counts its own.
        Platform::Sdk::SystemBrowser::Clear();
        SignInFixture::SetUp();
        reports = std::make_unique<DialogReports>();
    }
    void TearDown() override {
        // Mirrors SetUp: the tap is made after the fixture is up and has to go before the fixture
        // is taken down.
        reports.reset();
        SignInFixture::TearDown();
    }
    // An Apple sign-in in a consent country, through the terms, up to the consent question.
    GDPRMarketingDialog* UpToTheConsentQuestion() {
        // The simulator has to know the country before the sign-in starts, otherwise the chain
        // would not be sure to reach the consent question.
        Switches({{"consentCountry", true}});
        App::AppleInfo info;
        info.userId = "apple-dialogs";
        info.idToken = "token";
        SignInWithApple(info, [this] { outcome.successes++; },
                                   [this](const std::string& m) { outcome.failures.push_back(m); });
        // A dialog that does not appear in time gives nullptr, which callers must assert on before
        // using the result.
        if (!WaitForDialog(DialogName::TOS_PP)) return nullptr;
        TapButton(DialogName::TOS_PP, 0);
        if (!WaitForDialog(DialogName::GDPR_MARKETING_OPT_IN)) return nullptr;
        // Callers press buttons through OnActionButtonClicked, which skips the wait built into
        // TapButton, so the opening animation is waited out here.
        Frames(30);
        return dynamic_cast<GDPRMarketingDialog*>(Dialog(DialogName::GDPR_MARKETING_OPT_IN));
    }

    std::unique_ptr<DialogReports> reports;
    Platform::Log::Capture log;
};

TEST_F(SignInDialogsTest, TermsLinksOpenTheBrowserAndStoreNothing) {
    SignInAsGuest();
    ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
    EXPECT_EQ(reports->Calls(), std::vector<std::string>{"show_dialog|tos|3|-|"});
    TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::TOS));
    TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::PP));
    EXPECT_EQ(Platform::Sdk::SystemBrowser::OpenedAddresses(),
              (std::vector<std::string>{"https://legal.example.test/terms", "https://legal.example.test/privacy"}));
    Frames(30);
    EXPECT_NE(Dialog(DialogName::TOS_PP), nullptr) << "the links leave the dialog open";
    // Opening a link is no acceptance: neither the local setting nor the player data may hold a
    // version yet, and the caller of the sign-in has heard nothing.
    EXPECT_FALSE(Platform::LocalSettings::Current()->HasKey(App::PRIVACY_VERSION_INT));
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict.count("settings.tos.Version"), 0u);
    EXPECT_EQ(outcome.Calls(), 0);

    TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(reports->Calls(), (std::vector<std::string>{"show_dialog|tos|3|-|", "ui_action|tos_dialog_tos_link|click|-|",
                                                          "ui_action|tos_dialog_pp_link|click|-|",
                                                          "ui_action|tos|accepted|-|"}));
    // Accepting stores the version as text, the same 3 that the show_dialog report named.
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["settings.tos.Version"], "3");
}

// The terms addresses come from the server: only an https page opens, anything else is refused
// with a warning that names the page tamely.
TEST_F(SignInDialogsTest, TermsLinksThatAreNoHttpsPageOpenNothing) {
    std::ifstream file(std::string(KESTRO_TEST_PEER_DIR) + "/data/config-groups.json");
    ASSERT_TRUE(file);
    const nlohmann::ordered_json groups = nlohmann::ordered_json::parse(file);
    // Each address is paired with the form the warning must contain. It is quoted, and a control
    // character is written as an escape: the newline before "forged line" becomes the four
    // characters \x0a, so the address can not start a log line of its own.
    const std::pair<std::string, std::string> cases[] = {
        {"javascript:alert(document.cookie)", "\"javascript:alert(document.cookie)\""},
        {"http://legal.test/terms", "\"http://legal.test/terms\""},
        {"/terms", "\"/terms\""},
        {"https://legal.test/a\nforged line", "\"https://legal.test/a\\x0aforged line\""},
        {"https://legal.test/a b", "\"https://legal.test/a b\""},
    };
    for (const auto& [address, logged] : cases) {
        SCOPED_TRACE(address);
        nlohmann::ordered_json answer = nlohmann::ordered_json::array();
        // Rebuilds the whole configuration answer and swaps only the two links, so the app still
        // loads everything else. A group {"k": "v"} becomes data [{"key": "k", "value": "v"}].
        for (const auto& [name, pairs] : groups.items()) {
            nlohmann::ordered_json data = nlohmann::ordered_json::array();
            for (const auto& [key, value] : pairs.items()) {
                const bool link = name == "tos_pp" && (key == "tos_url" || key == "pp_url");
                data.push_back({{"key", key}, {"value", link ? nlohmann::ordered_json(address) : value}});
            }
            answer.push_back({{"_id", name}, {"name", name}, {"data", data}});
        }
        // The route serves one request only, so it must be in place before RestartApp, whose
        // StartApp fetches the configuration.
        nlohmann::ordered_json route{{"method", "GET"}, {"path", "/config/group/all"}, {"status", 200}, {"once", true}, {"json", answer}};
        auto [code, reply] = admin->Call("POST", "/routes", route.dump());
        ASSERT_LT(code, 300) << reply;
        RestartApp();
        SignInAsGuest();
        ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
        // Cleared once the dialog is up, so that only the two taps below count: no address opened,
        // and one warning for each link.
        Platform::Sdk::SystemBrowser::Clear();
        log.Clear();
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::TOS));
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::PP));
        EXPECT_TRUE(Platform::Sdk::SystemBrowser::OpenedAddresses().empty());
        const auto warnings = log.Messages(Platform::Log::Level::Warning);
        ASSERT_EQ(warnings.size(), 2u);
        for (const auto& line : warnings) EXPECT_NE(line.find(logged), std::string::npos) << line;
        EXPECT_NE(Dialog(DialogName::TOS_PP), nullptr);
        // RestartApp replaces the app but not the popup manager. A dialog left open here would
        // satisfy the next case's WaitForDialog at once, still showing the old address.
        popups->CloseAllActiveDialogs(true);
        Frames(2);
    }
}

TEST_F(SignInDialogsTest, AnAllowIsNotOverwrittenByACloseAllThatMeetsIt) {
    auto* consent = UpToTheConsentQuestion();
    ASSERT_NE(consent, nullptr);
    consent->OnActionButtonClicked(static_cast<int>(GDPRMarketingDialog::ActionButtons::AllowEmails));
    // No frame runs between the click and this close, so the close arrives while the allowed
    // dialog is still being dealt with.
    popups->CloseAllActiveDialogs(true);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.successes, 1) << "the chain goes on once";
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["gdpr.email.consent"], "true");
    EXPECT_TRUE(app->GDPRAccepted);
    // Looks at what reached the simulator as well as the local copy. An unknown player gives a
    // null JSON value, which fails the comparisons below.
    auto player = Player(app->UserInfo()->ID.value_or(""));
    EXPECT_EQ(player["userData"]["gdpr.email.consent"]["value"], "true");
    // A single record shows that the close did not send a refusal after the consent.
    ASSERT_EQ(player["consents"].size(), 1u);
    EXPECT_EQ(player["consents"][0]["answer"], true);
}

TEST_F(SignInDialogsTest, ACloseByThePopupManagerIsARefusal) {
    auto* consent = UpToTheConsentQuestion();
    ASSERT_NE(consent, nullptr);
    popups->CloseActiveDialogsByName(DialogName::GDPR_MARKETING_OPT_IN, true);
    ASSERT_TRUE(Answered());
    // A refusal is stored as an explicit "false", which differs from the missing key of a question
    // still unanswered.
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["gdpr.email.consent"], "false");
    EXPECT_FALSE(app->GDPRAccepted);
}

TEST_F(SignInDialogsTest, AnUnknownConsentButtonIsLoggedAndIgnored) {
    auto* consent = UpToTheConsentQuestion();
    ASSERT_NE(consent, nullptr);
    // Called directly because TapButton needs a real button at the index.
    consent->OnActionButtonClicked(7);
    Frames(30);
    // Comparing pointers shows that the same dialog is still open, not a new one in its place.
    EXPECT_EQ(Dialog(DialogName::GDPR_MARKETING_OPT_IN), consent);
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict.count("gdpr.email.consent"), 0u);
    const std::string expected =
        consent->Object().Name() + ".OnActionButtonClicked() WARNING - unhandled button press for buttonIndex:7";
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

} // namespace
} // namespace SignInTests
