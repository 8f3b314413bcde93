// The terms and marketing-consent dialogs as sign-in opens them: links, reports, and answers that
// a later close can not overwrite.
#include "SignInFixture.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/storage/LocalSettings.h"
#include "ui/dialogs/GDPRMarketingDialog.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace SignInTests {
namespace {

class DialogReports : public Morrowgate::KestroCasino::BrindelAnalyticsManager {
public:
    std::vector<std::string> calls;
    void DispatchTOSEvent(const std::string& dialog, const std::string& details) override {
        calls.push_back("tos " + dialog + " " + details);
    }
    void DispatchUIActionEvent(const std::string& uiName, const std::string& action,
                               const std::string& machineName) override {
        calls.push_back("ui_action " + uiName + " " + action + " " + machineName);
    }
    void DispatchBackendAPIEvent(const std::string&, bool, const std::string&) override {}
    void SetIdentityLink(const std::map<std::string, std::string>&) override {}
    void DispatchForceReloadEvent(double) override {}
    void DispatchSWWErrorEvent(const std::string&, const std::string&) override {}
    void DispatchAppRegionRestrictedEvent(const std::string&) override {}
    void DispatchCurrencyAddEventCampaign(const std::string&, const std::string&, int, const std::string&,
                                          const std::string&, const std::string&, const std::string&,
                                          const std::string&) override {}
    void DispatchBoosterAddEvent(const std::string&, const std::string&, const std::string&, int, int) override {}
    void DispatchBoosterAddEventCampaign(const std::string&, const std::string&, const std::string&, int, int,
                                         const std::string&, const std::string&, const std::string&) override {}
    void DispatchSocketConnectionEvent(bool, float) override {}
};

class SignInDialogsTest : public SignInFixture {
protected:
    void SetUp() override {
        Morrowgate::KestroCasino::BrindelAnalyticsManager::Register(&reports);
        Platform::Sdk::SystemBrowser::Clear();
        SignInFixture::SetUp();
    }
    void TearDown() override {
        SignInFixture::TearDown();
        Morrowgate::KestroCasino::BrindelAnalyticsManager::Register(nullptr);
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

    DialogReports reports;
};

TEST_F(SignInDialogsTest, TermsLinksOpenTheBrowserAndStoreNothing) {
    SignInAsGuest();
    ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
    EXPECT_EQ(reports.calls, std::vector<std::string>{"tos tos 3"});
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
    EXPECT_EQ(reports.calls, (std::vector<std::string>{"tos tos 3", "ui_action tos_dialog_tos_link click -",
                                                       "ui_action tos_dialog_pp_link click -",
                                                       "ui_action tos accepted -"}));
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
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), expected), logLines.end());
}

} // namespace
} // namespace SignInTests
