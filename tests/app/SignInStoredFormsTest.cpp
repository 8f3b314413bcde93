// The account's stored terms version and marketing consent in the forms the invariant parse
// reads: blanks around, a sign, any letter case. Such a value is an answer, not "no answer".
#include "SignInFixture.h"

#include "platform/storage/LocalSettings.h"
#include "ui/dialogs/GDPRMarketingDialog.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace SignInTests {
namespace {

class SignInStoredFormsTest : public SignInFixture {
protected:
    void SignInWithApple(const std::string& appleUserId) {
        App::AppleInfo info;
        info.userId = appleUserId;
        info.idToken = "apple-id-token";
        SignInFixture::SignInWithApple(info, [this] { outcome.successes++; },
                                       [this](const std::string& message) { outcome.failures.push_back(message); });
    }
    // Stores the value on the account as another device would have, and waits until it is there.
    void StoreOnTheAccount(const std::string& userId, const std::string& key, const std::string& value) {
        app->SetUserData(key, value, false);
        ASSERT_TRUE(RunUntil([&] { return Player(userId)["userData"][key]["value"] == value; }));
    }
};

TEST_F(SignInStoredFormsTest, AStoredVersionAndConsentWithBlanksSignOrCapitalsAreAnswers) {
    struct Case {
        const char* version;
        const char* consent;
    };
    // The group's version is 3.
    const Case cases[] = {{" 3 ", " TRUE\t"}, {"+3", "True"}, {"\t4\n", " true"}};
    Switches({{"consentCountry", true}});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string("version '") + c.version + "', consent '" + c.consent + "'");
        const std::string appleUserId = "apple-stored-forms-" + std::to_string(i);
        outcome = {};
        SignInWithApple(appleUserId);
        ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
        ASSERT_TRUE(WaitForDialog(DialogName::GDPR_MARKETING_OPT_IN));
        TapButton(DialogName::GDPR_MARKETING_OPT_IN, static_cast<int>(GDPRMarketingDialog::ActionButtons::DenyEmails));
        ASSERT_TRUE(Answered());
        ASSERT_EQ(outcome.successes, 1);
        const std::string userId = app->UserInfo()->ID.value_or("");
        StoreOnTheAccount(userId, "settings.tos.Version", c.version);
        StoreOnTheAccount(userId, "gdpr.email.consent", c.consent);
        // This device never accepted: only the account's stored version can spare the dialog.
        Platform::LocalSettings::Current()->SetInt(App::PRIVACY_VERSION_INT, 0);
        app->GDPRAccepted = false;

        outcome = {};
        SignInWithApple(appleUserId);
        ASSERT_TRUE(Answered()) << "the chain stopped at a dialog";
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(app->UserInfo()->ID, userId);
        EXPECT_EQ(Dialog(DialogName::TOS_PP), nullptr);
        EXPECT_EQ(Dialog(DialogName::GDPR_MARKETING_OPT_IN), nullptr);
        EXPECT_TRUE(app->GDPRAccepted);
        EXPECT_EQ(Player(userId)["userData"]["settings.tos.Version"]["value"], c.version) << "nothing rewritten";

        // The next case starts on a fresh device.
        StartOnAFreshDevice();
    }
}

} // namespace
} // namespace SignInTests
