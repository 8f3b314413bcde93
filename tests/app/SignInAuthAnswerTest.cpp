// The guest sign-in against the game-hub simulator when what it reads is not what it wrote or
// expects: a stored user id that does not decrypt, an answer without a user id, an answer that
// does not read at all.
#include "SignInFixture.h"

#include <vector>

#include "framework/cryptography/EncryptUtils.h"
#include "platform/storage/LocalSettings.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace SignInTests {
namespace {

using Ostrel::Cryptography::EncryptUtils;

class SignInAuthAnswerTest : public SignInFixture {
protected:
    nlohmann::json LastAuthBody() const {
        auto requests = Requests("/auth/v4");
        return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().body);
    }
    // Signs in as a guest, accepting the terms when a new account meets them.
    void SignInAcceptingTerms() {
        SignInAsGuest();
        ASSERT_TRUE(RunUntil([&] { return outcome.Calls() > 0 || Dialog(DialogName::TOS_PP) != nullptr; }));
        if (Dialog(DialogName::TOS_PP))
            TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
        ASSERT_TRUE(Answered());
    }
    std::string SignedInId() const { return app->UserInfo() ? app->UserInfo()->ID.value_or("") : ""; }
    // The simulator answers every later "/auth/v4" so, and the connection check as usual.
    void AnswerAuthWith(const TestSupport::SimulatorAnswer& answer) {
        admin->Reset();
        admin->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("<html/>"));
        admin->Route("POST", "/auth/v4", answer);
    }
};

TEST_F(SignInAuthAnswerTest, StoredIdThatDoesNotDecryptIsAFirstStart) {
    const std::vector<std::uint8_t> otherKey(32, 0x5a);
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"not Base64", "not an envelope!"},
        {"empty", ""},
        {"too short for an envelope", "AAAA"},
        {"sealed under another key", EncryptUtils::EncryptTextAES("someone-else", otherKey)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* settings = Platform::LocalSettings::Current();
        settings->DeleteAll();
        settings->SetString(app->CachedUserIdKey(), c.stored);
        ASSERT_TRUE(settings->Save());
        RestartApp();
        outcome = {};

        SignInAsGuest();
        ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP)) << "a new account meets the terms";
        EXPECT_EQ(LastAuthBody()["userID"], "") << "sent as on a first start";
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
        ASSERT_TRUE(Answered());
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_TRUE(outcome.failures.empty());
        const std::string userId = SignedInId();
        ASSERT_FALSE(userId.empty());
        EXPECT_EQ(app->GetDecryptedUserId(), userId) << "the new account's id replaces what did not decrypt";

        RestartApp();
        outcome = {};
        SignInAcceptingTerms();
        EXPECT_EQ(LastAuthBody()["userID"], userId);
        EXPECT_EQ(SignedInId(), userId);
    }
}

TEST_F(SignInAuthAnswerTest, AnswerWithoutAUserIdKeepsTheStoredId) {
    SignInAcceptingTerms();
    const std::string firstId = SignedInId();
    ASSERT_FALSE(firstId.empty());
    const std::string stored = Platform::LocalSettings::Current()->GetString(app->CachedUserIdKey());

    const std::vector<nlohmann::json> withoutId = {nlohmann::json::object(), {{"userid", ""}}, {{"userid", nullptr}}};
    for (const auto& idPart : withoutId) {
        SCOPED_TRACE(idPart.dump());
        // A session of the simulator's, answered without naming its player.
        auto [code, reply] = admin->Call("POST", "/sessions", "{}");
        ASSERT_EQ(code, 200) << reply;
        nlohmann::json answer = idPart;
        answer["errorCode"] = 0;
        answer["hmac"] = nlohmann::json::parse(reply)["hash"];
        answer["hmacext"] = "ext";
        AnswerAuthWith(TestSupport::SimulatorAnswer::Json(answer));

        RestartApp();
        outcome = {};
        SignInAcceptingTerms();
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(LastAuthBody()["userID"], firstId);
        EXPECT_EQ(app->GetDecryptedUserId(), firstId);
        EXPECT_EQ(Platform::LocalSettings::Current()->GetString(app->CachedUserIdKey()), stored)
            << "the stored id was rewritten";
    }
}

// An answer that reads as no record names no session; one that the JSON reader refuses fails
// with the reader's own message, which quotes none of the answer. Either way the chain stops.
TEST_F(SignInAuthAnswerTest, UnreadableAnswerFailsTheSignIn) {
    struct Case {
        const char* name;
        TestSupport::SimulatorAnswer answer;
        std::string failure; // the whole text, or the start of the reader's message
    };
    const std::string noSession = App::NO_SESSION_TEXT;
    const Case cases[] = {
        {"empty", TestSupport::SimulatorAnswer::Text(""), noSession},
        {"no content", TestSupport::SimulatorAnswer::Text("", 204), noSession},
        {"null", TestSupport::SimulatorAnswer::Json(nullptr), noSession},
        {"not JSON", TestSupport::SimulatorAnswer::Text("<html>maintenance secret</html>"), "not valid JSON"},
        {"cut short", TestSupport::SimulatorAnswer::Text(R"({"hmac":"secret","errorCo)"), "not valid JSON"},
        {"too deep", TestSupport::SimulatorAnswer::Text(std::string(300, '[') + std::string(300, ']')),
         "not valid JSON"},
        {"an array", TestSupport::SimulatorAnswer::Json(nlohmann::json::array({"secret"})), "JSON value"},
        {"a code that is not a number",
         TestSupport::SimulatorAnswer::Json({{"errorCode", "zero"}, {"hmac", "secret"}}), "JSON value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerAuthWith(c.answer);
        outcome = {};
        SignInAsGuest();
        ASSERT_TRUE(Answered());
        EXPECT_TRUE(StaysSilent(30)) << "answered more than once";
        EXPECT_EQ(outcome.successes, 0);
        ASSERT_EQ(outcome.failures.size(), 1u);
        const std::string& failure = outcome.failures[0];
        if (c.failure == noSession)
            EXPECT_EQ(failure, noSession);
        else
            EXPECT_EQ(failure.rfind(c.failure, 0), 0u) << failure;
        EXPECT_EQ(failure.find("secret"), std::string::npos) << failure;
        EXPECT_EQ(app->AuthHash(), "");
        EXPECT_EQ(Dialog(DialogName::TOS_PP), nullptr);
        EXPECT_EQ(GameHubPaths(), std::vector<std::string>{"/auth/v4"}) << "the chain went on";
    }
}

} // namespace
} // namespace SignInTests
