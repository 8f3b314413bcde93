// The guest sign-in against the game-hub simulator, start to end: first and second starts, the
// terms dialog's cases, region block, consent country, offline and a failure of each step.
#include <algorithm>

#include "SignInFixture.h"

#include "app/UserDataKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/LocalSettings.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace SignInTests {
namespace {

// Holds the helpers for the plain tests, which use it through an alias, and for the parameterised
// profile tests, which derive from it.
class SignInScenarioTestBase : public SignInFixture {
protected:
    // A first start tapped through to the end; the account's user id.
    std::string FirstStart() {
        // Problems are reported with ADD_FAILURE and an empty id, since the ASSERT macros need a
        // function returning void; callers check the id. outcome must be fresh on entry, as a
        // success left from an earlier sign-in would make the count 2.
        SignInAsGuest();
        if (!WaitForDialog(DialogName::TOS_PP)) {
            ADD_FAILURE() << "no terms dialog";
            return "";
        }
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
        if (!Answered() || outcome.successes != 1) {
            ADD_FAILURE() << "the first start did not succeed";
            return "";
        }
        return app->UserInfo() ? app->UserInfo()->ID.value_or("") : "";
    }
    nlohmann::json LastAuthBody() const {
        auto requests = Requests("/auth/v4");
        // With no request yet the result is a JSON null, so looking up a key in it gives null and
        // the comparison fails instead of the test crashing.
        return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().body);
    }
};

using SignInScenarioTest = SignInScenarioTestBase;

TEST_F(SignInScenarioTest, FirstStartMakesAnAccountStoresItsIdEncryptedAndConnects) {
    SignInAsGuest();
    ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
    EXPECT_EQ(LastAuthBody()["userID"], "") << "a first start sends no user id";
    auto* terms = dynamic_cast<TosPpDialogController*>(Dialog(DialogName::TOS_PP));
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->regularTitle->ActiveInHierarchy());
    EXPECT_FALSE(terms->updateTitle->ActiveInHierarchy());
    EXPECT_EQ(terms->mainMessage->GetText(), "Please review our updated terms.");
    EXPECT_TRUE(StaysSilent(30)) << "the chain waits for the dialog";
    EXPECT_TRUE(Handshakes().empty()) << "no socket before the terms are accepted";

    TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.failures.empty());
    ASSERT_TRUE(app->UserInfo());
    const std::string userId = app->UserInfo()->ID.value_or("");
    ASSERT_FALSE(userId.empty());
    const std::string hash = app->AuthHash();
    ASSERT_FALSE(hash.empty());

    // The order of the chain as the server saw it. The two terms writes are not waited for, so the
    // second may reach the server after "/me".
    auto paths = GameHubPaths();
    // Sign-in, data load, terms read, two terms writes and the profile. The first write is fixed
    // in fourth place; sorting the last two puts "/me" before "/setuserdata" whichever came first.
    ASSERT_EQ(paths.size(), 6u);
    const std::vector<std::string> chain{"/auth/v4", "/getalluserdata", "/getuserdata", "/setuserdata"};
    EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 4), chain);
    std::sort(paths.begin() + 4, paths.end());
    EXPECT_EQ(paths[4], "/me");
    EXPECT_EQ(paths[5], "/setuserdata");

    EXPECT_EQ(app->GetDecryptedUserId(), userId);
    auto* settings = Platform::LocalSettings::Current();
    ASSERT_TRUE(settings->HasKey(app->CachedUserIdKey()));
    // The value in the settings must differ from the id, while GetDecryptedUserId() gives the id
    // back: together they show that it is not stored as it stands and can still be recovered.
    EXPECT_NE(settings->GetString(app->CachedUserIdKey()), userId);
    EXPECT_EQ(settings->GetInt(App::PRIVACY_VERSION_INT), 3);

    auto player = Player(userId);
    EXPECT_EQ(player["userData"]["settings.tos.Version"]["value"], "3");
    EXPECT_EQ(player["userData"]["settings.tos.Version"]["public"], false);
    EXPECT_FALSE(player["userData"]["settings.tos.LastAcceptDate"]["value"].get<std::string>().empty());

    ASSERT_TRUE(RunUntil([&] { return app->SocketIo()->SocketState() == SocketState::CONNECTED; }));
    auto handshakes = Handshakes();
    ASSERT_EQ(handshakes.size(), 1u);
    EXPECT_EQ(handshakes[0]["query"]["hashid"].get<std::string>() + "=", hash + "=")
        << "the socket carries the issued session";
    EXPECT_TRUE(handshakes[0]["query"].contains("newSess"));

    // Saved first, so that the bytes read from the file hold the current values and not an earlier
    // state.
    settings->Save();
    const std::string bytes = SettingsFileBytes();
    EXPECT_EQ(bytes.find(userId), std::string::npos) << "the user id is stored in the clear";
    EXPECT_EQ(bytes.find(hash), std::string::npos) << "the session hash is stored";
    EXPECT_FALSE(LogHolds(userId)) << "a log line holds the user id";
    EXPECT_FALSE(LogHolds(hash)) << "a log line holds the session hash";
}

TEST_F(SignInScenarioTest, SecondStartSendsTheStoredIdAndGetsTheSameAccount) {
    const std::string userId = FirstStart();
    ASSERT_FALSE(userId.empty());
    const std::string firstHash = app->AuthHash();

    // RestartApp() keeps the local settings, and with them the stored id and the accepted terms
    // version, so this start sends the id and needs no tap on the terms.
    RestartApp();
    outcome = {};
    SignInAsGuest();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(LastAuthBody()["userID"], userId);
    ASSERT_TRUE(app->UserInfo());
    EXPECT_EQ(app->UserInfo()->ID, userId);
    EXPECT_NE(app->AuthHash(), firstHash) << "a new session";
    EXPECT_EQ(Dialog(DialogName::TOS_PP), nullptr);
    EXPECT_FALSE(LogHolds(userId));
}

TEST_F(SignInScenarioTest, TermsDecisions) {
    struct Case {
        const char* name;
        int local;              // the version this device accepted
        const char* server;     // the account's stored version
        bool dialog;
        bool update;
        const char* stored;     // what the server holds afterwards
    };
    // The group's version is 3.
    const Case cases[] = {
        {"same version", 3, "3", false, false, "3"},
        {"accepted on another device", 0, "3", false, false, "3"},
        {"version raised", 2, "2", true, true, "3"},
        {"a stored version that is not a number", 2, "three", true, false, "3"},
        {"device ahead of the group", 4, "2", false, false, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string userId = FirstStart();
        ASSERT_FALSE(userId.empty());
        KeyValueStoreAPI::UserData record;
        // The first start has just stored version 3 on both sides, so the server's and then the
        // device's version are overwritten with those of the case before the second sign-in.
        record.Hash = app->AuthHash();
        record.Key = "settings.tos.Version";
        record.Value = c.server;
        bool written = false;
        app->GameService()->KeyValueStore->SetUserData(record, [&](const auto&, const auto&) { written = true; },
                                                       [&](const auto&, const std::string&) { written = true; });
        ASSERT_TRUE(RunUntil([&] { return written; }));
        Platform::LocalSettings::Current()->SetInt(App::PRIVACY_VERSION_INT, c.local);

        outcome = {};
        SignInAsGuest();
        if (c.dialog) {
            ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
            auto* terms = dynamic_cast<TosPpDialogController*>(Dialog(DialogName::TOS_PP));
            EXPECT_EQ(terms->updateTitle->ActiveInHierarchy(), c.update);
            EXPECT_EQ(terms->regularTitle->ActiveInHierarchy(), !c.update);
            // The close button accepts as well.
            Frames(30);
            ASSERT_TRUE(Platform::UI::Input::Tap(terms->closeButton->Object()));
        }
        ASSERT_TRUE(Answered());
        EXPECT_EQ(outcome.successes, 1);
        if (!c.dialog) EXPECT_EQ(Dialog(DialogName::TOS_PP), nullptr);
        EXPECT_EQ(Player(userId)["userData"]["settings.tos.Version"]["value"], c.stored);

        StartOnAFreshDevice();
        outcome = {};
    }
}

TEST_F(SignInScenarioTest, RegionBlockShowsItsDialogAndNothingElse) {
    Switches({{"regionBlock", true}});
    SignInAsGuest();
    ASSERT_TRUE(WaitForDialog(DialogName::REGION_BLOCK));
    // Neither callback is called: the dialog is the whole answer. The session hash stays empty and
    // the chain stops after the authentication, so no player data is asked for.
    EXPECT_TRUE(StaysSilent());
    EXPECT_EQ(app->AuthHash(), "");
    EXPECT_EQ(GameHubPaths(), std::vector<std::string>{"/auth/v4"});
}

TEST_F(SignInScenarioTest, ConsentCountryAsAGuestAsksNothing) {
    Switches({{"consentCountry", true}});
    const std::string userId = FirstStart();
    ASSERT_FALSE(userId.empty());
    EXPECT_TRUE(app->GDPRCountry);
    EXPECT_FALSE(app->showGDPR);
    EXPECT_EQ(Dialog(DialogName::GDPR_MARKETING_OPT_IN), nullptr);
    // A guest without a social user is not asked, so the one key read singly is the terms version
    // and not the consent.
    for (const auto& request : Requests("/getuserdata"))
        EXPECT_EQ(nlohmann::json::parse(request.body)["key"], "settings.tos.Version");
}

TEST_F(SignInScenarioTest, AnErrorCodeWithoutASessionAnswersTheCaller) {
    // The error code comes without a session hash, so there is nothing to go on with; the caller
    // gets the failure and /getalluserdata is not sent.
    Switches({{"errorCode", 5}, {"noHash", true}});
    SignInAsGuest();
    ASSERT_TRUE(Answered());
    EXPECT_EQ(outcome.failures, std::vector<std::string>{App::NO_SESSION_TEXT});
    EXPECT_EQ(GameHubPaths(), std::vector<std::string>{"/auth/v4"});
}

TEST_F(SignInScenarioTest, OfflineSendsNothing) {
    admin->Reset();
    // The connection check is the first request of a sign-in. Its answer is dropped here, so the
    // sign-in has to end before /auth/v4, which is why no game-hub path may be recorded.
    admin->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("").Fault("drop"));
    SignInAsGuest();
    ASSERT_TRUE(RunUntil([&] { return outcome.Calls() > 0; }, 3000));
    EXPECT_EQ(outcome.failures, std::vector<std::string>{App::NO_INTERNET_TEXT});
    EXPECT_TRUE(GameHubPaths().empty());
}

TEST_F(SignInScenarioTest, EachStepFailingOnce) {
    struct Case {
        const char* path;
        const char* method;
        bool terms;         // a new account meets the terms dialog before the step
        bool succeeds;      // the chain still ends in success (a failed terms read asks anew)
        const char* lastPath;
    };
    // Only the failed terms read is survived: it is treated as no stored version, the dialog opens
    // and the chain ends at "/me". The other steps end the sign-in, so the failing path is also
    // the last one expected at the server.
    const Case cases[] = {
        {"/auth/v4", "POST", false, false, "/auth/v4"},
        {"/getalluserdata", "POST", false, false, "/getalluserdata"},
        {"/getuserdata", "POST", true, true, "/me"},
        {"/me", "GET", true, false, "/me"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        admin->Reset();
        admin->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("<html/>"));
        FailOnce(c.method, c.path);
        outcome = {};
        SignInAsGuest();
        if (c.terms) {
            ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
            auto* terms = dynamic_cast<TosPpDialogController*>(Dialog(DialogName::TOS_PP));
            EXPECT_FALSE(terms->updateTitle->ActiveInHierarchy());
            TapButton(DialogName::TOS_PP, 0);
        }
        ASSERT_TRUE(Answered());
        // Answered() may be satisfied by the first call; the silent frames after it show that a
        // failing step does not call back twice.
        EXPECT_TRUE(StaysSilent(30)) << "answered more than once";
        if (c.succeeds) {
            EXPECT_EQ(outcome.successes, 1);
        } else {
            ASSERT_EQ(outcome.failures.size(), 1u);
            EXPECT_FALSE(outcome.failures[0].empty());
            EXPECT_EQ(outcome.successes, 0);
        }
        auto paths = GameHubPaths();
        ASSERT_FALSE(paths.empty());
        EXPECT_EQ(paths.back(), c.lastPath);
        // A fresh device makes a new account on the next pass, so rows with terms set meet the
        // dialog again.
        StartOnAFreshDevice();
    }
}

} // namespace
} // namespace SignInTests

namespace SignInTests {
namespace {

// "/me" answers that read, yet name no player: the sign-in must not end as a success for nobody.
class SignInProfileAnswerTest : public SignInScenarioTestBase, public ::testing::WithParamInterface<const char*> {};

TEST_P(SignInProfileAnswerTest, WithoutAPlayerFailsTheSignIn) {
    // Takes the place of the simulator's own profile answer before the sign-in begins. The request
    // itself succeeds, so the failure has to come from the check of the content.
    admin->Route("GET", "/me", TestSupport::SimulatorAnswer::Json(nlohmann::json::parse(GetParam())));
    SignInAsGuest();
    ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
    TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(StaysSilent(30)) << "answered more than once";
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.failures, std::vector<std::string>{App::NO_PROFILE_TEXT});
}

// Four ways to name no player: no user at all, a null user, a user without an id and a user with
// an empty id. In the last one the id is present, so testing for presence alone would not be
// enough.
INSTANTIATE_TEST_SUITE_P(Answers, SignInProfileAnswerTest,
                         ::testing::Values(R"({"msg": "ok"})", R"({"user": null})", R"({"user": {}})",
                                           R"({"user": {"id": ""}})"));

} // namespace
} // namespace SignInTests
