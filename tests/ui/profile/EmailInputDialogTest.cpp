// The e-mail input dialog against the game-hub simulator: which texts may be submitted, what
// the server receives, and every answer with what it does to the profile, the consent and the
// marketing provider.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "ui/profile/EmailInputDialog.h"

namespace ProfileTests {
namespace {

using TestSupport::SimulatorAnswer;

// IsSubmittable is static and works on the text alone, so these cases need neither a dialog nor
// the simulator.
TEST(EmailSubmittable, OnlyAPlainAddressMayBeSubmitted) {
    struct Case {
        const char* text;
        bool submittable;
    };
    // The text must be the bare address and nothing more. Forms with a display name are refused
    // although they contain a valid address, and spaces or line breaks at the ends are refused
    // rather than trimmed. The domain needs no dot here, so "ann@host" passes and is left for the
    // server to judge. Of the last two, the first holds a complete two-byte UTF-8 character and
    // the second only its lead byte, which makes the text invalid.
    const Case cases[] = {
        {"", false},
        {" ", false},
        {"ann@", false},
        {"@host.test", false},
        {"ann", false},
        {"ann@host", true},
        {"ann@host.test", true},
        {"ann.lee+casino@mail.host.test", true},
        {"Ann Lee <ann@host.test>", false},
        {"\"Ann\" <ann@host.test>", false},
        {"ann@host.test ", false},
        {" ann@host.test", false},
        {"ann lee@host.test", false},
        {"ann@host..test", false},
        {"ann..lee@host.test", false},
        {".ann@host.test", false},
        {"ann@-host.test", false},
        {"ann@host.test\n", false},
        {"ann@host.test\r\nBcc: x@y.z", false},
        {"ann@@host.test", false},
        {"ann@host.test,bob@host.test", false},
        {"j\xC3\xBCrgen@host.test", true},
        {"j\xC3rgen@host.test", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EmailInputDialog::IsSubmittable(c.text), c.submittable) << c.text;
    // Lengths just over the mail and DNS limits: 65 characters before the @ where 64 are allowed,
    // then a domain label of 64 where 63 are allowed. The last case is a single label of 250, far
    // over the label limit although the whole address has only 252 characters.
    EXPECT_FALSE(EmailInputDialog::IsSubmittable(std::string(65, 'a') + "@host.test"));
    EXPECT_FALSE(EmailInputDialog::IsSubmittable("a@" + std::string(64, 'b') + ".test"));
    EXPECT_FALSE(EmailInputDialog::IsSubmittable("a@" + std::string(250, 'b')));
}

class EmailInputDialogTest : public ProfileFixture {
protected:
    Platform::UI::Button* Submit(EmailInputDialog* dialog) { return dialog->actionButtons.at(0); }
    // Types the address into the field as the player does and presses submit.
    EmailInputDialog* SubmitAddress(const std::string& address) {
        auto* dialog = OpenEmail();
        // ASSERT macros cannot be used in a function that returns a value, so the null case is
        // reported here and left by hand on the next line. Callers that ignore the result still
        // fail through this check.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        EXPECT_TRUE(Platform::UI::Input::Tap(dialog->emailInput->Object()));
        EXPECT_TRUE(dialog->emailInput->Type(address));
        EXPECT_TRUE(Platform::UI::Input::Tap(Submit(dialog)->Object()));
        return dialog;
    }
    // The tests wait for this to turn false as the sign that an answer has been handled, since
    // both success and failure close the dialog.
    bool EmailOpen() const { return popups->GetActiveDialog(DialogName::EMAIL_INPUT) != nullptr; }
    // An unset address and an empty one both read as "", so a check against "" means that no
    // address was stored.
    std::string Email() const { return app->UserInfo()->Email.value_or(""); }
};

TEST_F(EmailInputDialogTest, SubmitFollowsTheFieldFromAnUnusableStart) {
    auto* dialog = OpenEmail();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Submit(dialog)->interactable);
    ASSERT_TRUE(Platform::UI::Input::Tap(dialog->emailInput->Object()));
    dialog->emailInput->Type("ann@");
    EXPECT_FALSE(Submit(dialog)->interactable);
    EXPECT_FALSE(Platform::UI::Input::Tap(Submit(dialog)->Object()));
    dialog->emailInput->Type("host.test");
    EXPECT_TRUE(Submit(dialog)->interactable);
    // The button must follow text set by code as well as typed text, and it must go off again, not
    // only come on.
    dialog->emailInput->SetText("Ann <ann@host.test>");
    EXPECT_FALSE(Submit(dialog)->interactable);
    // Pressed by code with a text the button refuses: nothing is sent.
    dialog->OnEmailSubmit();
    Drain("/me");
    // The dialog checks the text again on submit and does not rely on the button being off. It
    // also stays open, so the player can correct the address.
    EXPECT_EQ(RequestsTo("/setEmail"), 0);
    EXPECT_TRUE(EmailOpen());
}

TEST_F(EmailInputDialogTest, ATakenAddressIsKeptAndGoesToMarketingWithoutGrantingConsent) {
    // Pins the starting state; without it the same check after the save could not show that saving
    // left consent alone.
    ASSERT_FALSE(app->GDPRAccepted);
    SubmitAddress("ann@host.test");
    ASSERT_TRUE(RunUntil([&] { return !EmailOpen(); }));
    EXPECT_EQ(Email(), "ann@host.test");
    EXPECT_EQ(PlayerOnServer()["email"], "ann@host.test");
    EXPECT_FALSE(app->GDPRAccepted);
    ASSERT_EQ(marketing->updates.size(), 1u);
    // The whole map is compared, so an extra key sent along with the address would fail too.
    EXPECT_EQ(marketing->updates[0], (std::map<std::string, std::string>{{"email", "ann@host.test"}}));
    EXPECT_EQ(Reports("enter_email").size(), 1u);
    EXPECT_EQ(Reports("fin_api_call"), (std::vector<std::string>{"fin_api_call|email|True|"}));
    EXPECT_EQ(ErrorShown(), "");
    // Kept in a local so that both iterators given to find_if belong to the same container.
    const auto requests = admin->Requests();
    const auto sent = std::find_if(requests.begin(), requests.end(), [](auto& r) { return r.path == "/setEmail"; });
    ASSERT_NE(sent, requests.end());
    auto body = nlohmann::json::parse(sent->body);
    EXPECT_EQ(body["hash"], app->AuthHash());
    EXPECT_EQ(body["email"], "ann@host.test");
}

TEST_F(EmailInputDialogTest, InAConsentCountryOnlyConsentLetsTheAddressReachMarketing) {
    // The address is saved in both rounds; consent decides only whether marketing hears of it, so
    // 0 updates are expected without it and 1 with it. The save must leave the consent flag as it
    // was set.
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        marketing->updates.clear();
        app->GDPRCountry = true;
        app->GDPRAccepted = accepted;
        SubmitAddress("ann@host.test");
        ASSERT_TRUE(RunUntil([&] { return !EmailOpen(); }));
        EXPECT_EQ(Email(), "ann@host.test");
        EXPECT_EQ(marketing->updates.size(), accepted ? 1u : 0u);
        EXPECT_EQ(app->GDPRAccepted, accepted);
        Frames(2);
    }
}

TEST_F(EmailInputDialogTest, AnswersByErrorCode) {
    struct Case {
        const char* address;
        std::optional<int> injectedCode;
        bool taken;
    };
    // Codes 10, 31 and 32 refuse the address, but 7 counts as taken: the address is stored and
    // passed to marketing. The nickname call differs, as its tests expect 7 to be an error.
    const Case cases[] = {
        {"ann@host", std::nullopt, false}, // the simulator wants a dot in the domain: 10
        {"ann@host.test", 31, false},
        {"ann@host.test", 32, false},
        {"ann@host.test", 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.injectedCode.value_or(10));
        // Clears the stored address so that one from an earlier round cannot pass for this round's
        // result.
        EditProfile([](auto& user) { user.Email.reset(); });
        analytics->Clear();
        marketing->updates.clear();
        if (c.injectedCode) admin->Route("POST", "/setEmail", SimulatorAnswer::Json({{"errorCode", *c.injectedCode}}));
        SubmitAddress(c.address);
        ASSERT_TRUE(RunUntil([&] { return !EmailOpen(); }));
        EXPECT_EQ(Email(), c.taken ? c.address : "");
        EXPECT_EQ(marketing->updates.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(ErrorShown(), c.taken ? "" : "Error|Error submitting the email address, please try again.");
        const auto reports = Reports("fin_api_call");
        ASSERT_EQ(reports.size(), 1u);
        // A search from the back limited to position 0 is a starts-with test. The text after the
        // last bar is left open and printed if the check fails.
        EXPECT_EQ(reports[0].rfind(c.taken ? "fin_api_call|email|True|" : "fin_api_call|email|False|", 0), 0u)
            << reports[0];
        EXPECT_FALSE(app->GDPRAccepted);
        CloseError();
        admin->Reset();
    }
}

TEST_F(EmailInputDialogTest, CallFailuresReportTheFailureShowTheErrorAndClose) {
    // A refusal, a gateway error, a body that is not JSON and a dropped connection. The dropped
    // answer carries errorCode 0, so it would count as a success if it were taken without having
    // arrived properly.
    const SimulatorAnswer faults[] = {
        SimulatorAnswer::Json({{"msg", "Invalid session"}}, 401),
        SimulatorAnswer::Text("down", 502),
        SimulatorAnswer::Text("not json at all"),
        SimulatorAnswer::Json({{"errorCode", 0}}).Fault("drop"),
    };
    for (const auto& fault : faults) {
        analytics->Clear();
        admin->Route("POST", "/setEmail", fault);
        SubmitAddress("ann@host.test");
        ASSERT_TRUE(RunUntil([&] { return !EmailOpen(); }));
        EXPECT_EQ(ErrorShown(), "Error|Error submitting the email address, please try again.");
        const auto reports = Reports("fin_api_call");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind("fin_api_call|email|False|", 0), 0u);
        // The report must go on after the last bar, so the cause of the failure is passed along
        // and not left blank.
        EXPECT_NE(reports[0], "fin_api_call|email|False|");
        EXPECT_EQ(Email(), "");
        CloseError();
        admin->Reset();
    }
}

TEST_F(EmailInputDialogTest, AnAnswerAfterTheDialogClosedIsDropped) {
    // The answer would be a success, but the delay leaves time to close the dialog first. A late
    // answer must then change nothing: no stored address, no marketing update and no report of the
    // call.
    admin->Route("POST", "/setEmail", SimulatorAnswer::Json({{"errorCode", 0}}).DelayMs(100));
    SubmitAddress("ann@host.test");
    popups->CloseActiveDialogsByName(DialogName::EMAIL_INPUT, true);
    Drain("/setEmail");
    EXPECT_EQ(Email(), "");
    EXPECT_TRUE(marketing->updates.empty());
    EXPECT_TRUE(Reports("fin_api_call").empty());
}

} // namespace
} // namespace ProfileTests
