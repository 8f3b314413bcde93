// The terms and marketing-consent dialogs as sign-in opens them: links, reports, and answers that
// a later close can not overwrite.
#include "SignInFixture.h"

#include "support/AnalyticsTap.h"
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
        Platform::Sdk::SystemBrowser::Clear();
        SignInFixture::SetUp();
        reports = std::make_unique<DialogReports>();
    }
    void TearDown() override {
        reports.reset();
        SignInFixture::TearDown();
    }
    // An Apple sign-in in a consent country, through the terms, up to the consent question.
    GDPRMarketingDialog* UpToTheConsentQuestion() {
        Switches({{"consentCountry", true}});
        App::AppleInfo info;
        info.userId = "apple-dialogs";
        info.idToken = "token";
        app->AuthenticateWithApple(info, [this] { outcome.successes++; },
                                   [this](const std::string& m) { outcome.failures.push_back(m); });
        if (!WaitForDialog(DialogName::TOS_PP)) return nullptr;
        TapButton(DialogName::TOS_PP, 0);
        if (!WaitForDialog(DialogName::GDPR_MARKETING_OPT_IN)) return nullptr;
        Frames(30);
        return dynamic_cast<GDPRMarketingDialog*>(Dialog(DialogName::GDPR_MARKETING_OPT_IN));
    }

    std::unique_ptr<DialogReports> reports;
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
    EXPECT_FALSE(Platform::LocalSettings::Current()->HasKey(App::PRIVACY_VERSION_INT));
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict.count("settings.tos.Version"), 0u);
    EXPECT_EQ(outcome.Calls(), 0);

    TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(reports->Calls(), (std::vector<std::string>{"show_dialog|tos|3|-|", "ui_action|tos_dialog_tos_link|click|-|",
                                                          "ui_action|tos_dialog_pp_link|click|-|",
                                                          "ui_action|tos|accepted|-|"}));
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["settings.tos.Version"], "3");
}

TEST_F(SignInDialogsTest, AnAllowIsNotOverwrittenByACloseAllThatMeetsIt) {
    auto* consent = UpToTheConsentQuestion();
    ASSERT_NE(consent, nullptr);
    consent->OnActionButtonClicked(static_cast<int>(GDPRMarketingDialog::ActionButtons::AllowEmails));
    popups->CloseAllActiveDialogs(true);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.successes, 1) << "the chain goes on once";
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["gdpr.email.consent"], "true");
    EXPECT_TRUE(app->GDPRAccepted);
    auto player = Player(app->UserInfo()->ID.value_or(""));
    EXPECT_EQ(player["userData"]["gdpr.email.consent"]["value"], "true");
    ASSERT_EQ(player["consents"].size(), 1u);
    EXPECT_EQ(player["consents"][0]["answer"], true);
}

TEST_F(SignInDialogsTest, ACloseByThePopupManagerIsARefusal) {
    auto* consent = UpToTheConsentQuestion();
    ASSERT_NE(consent, nullptr);
    popups->CloseActiveDialogsByName(DialogName::GDPR_MARKETING_OPT_IN, true);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict["gdpr.email.consent"], "false");
    EXPECT_FALSE(app->GDPRAccepted);
}

TEST_F(SignInDialogsTest, AnUnknownConsentButtonIsLoggedAndIgnored) {
    auto* consent = UpToTheConsentQuestion();
    ASSERT_NE(consent, nullptr);
    consent->OnActionButtonClicked(7);
    Frames(30);
    EXPECT_EQ(Dialog(DialogName::GDPR_MARKETING_OPT_IN), consent);
    EXPECT_EQ(KeyValueStoreAPI::UserDataDict.count("gdpr.email.consent"), 0u);
    const std::string expected =
        consent->Object().Name() + ".OnActionButtonClicked() WARNING - unhandled button press for buttonIndex:7";
    const auto lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
}

} // namespace
} // namespace SignInTests
