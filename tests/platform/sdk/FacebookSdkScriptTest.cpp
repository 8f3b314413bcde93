// The social SDK stand-in's settings file and its log-out polls.
#include <gtest/gtest.h>

#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FacebookSdkScript.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Sdk::FacebookLoginOutcome;
using Platform::Sdk::FacebookSdk;
using Platform::Sdk::FacebookSdkScript;

TEST(FacebookSdkScriptTest, JsonOverridesTheDefaults) {
    std::string error;
    // The null for logoutPolls has to clear the optional value, and the unknown key "other" has to
    // be ignored rather than refused.
    auto script = FacebookSdkScript::FromJsonText(
        R"({"initializes": false, "initFrames": 12, "loggedInAtStart": true,
            "login": {"result": "failed", "error": "No network", "userId": "77", "expiresAt": 86400},
            "logoutPolls": null, "graphAddress": "http://127.0.0.1:9/graph", "other": 1})",
        error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(script->initializes);
    EXPECT_EQ(script->initFrames, 12);
    EXPECT_TRUE(script->loggedInAtStart);
    EXPECT_EQ(script->login, FacebookLoginOutcome::Failed);
    EXPECT_EQ(script->loginError, "No network");
    EXPECT_EQ(script->userId, "77");
    // 86400 is read as whole seconds since the epoch, which is one day after it.
    EXPECT_EQ(script->expiresAt.time_since_epoch(), std::chrono::seconds(86400));
    EXPECT_FALSE(script->logoutPolls);
    EXPECT_EQ(script->graphAddress, "http://127.0.0.1:9/graph");
    // An empty object has to equal a default-constructed script; a refused parse would give an
    // empty optional and fail the comparison.
    EXPECT_EQ(FacebookSdkScript::FromJsonText("{}", error), FacebookSdkScript{});
}

TEST(FacebookSdkScriptTest, BadSettingsAreRefusedWithAReason) {
    // The texts cover a wrong top-level type, cut-off JSON, values of the wrong kind, an unknown
    // result, negative numbers, a fraction where a whole number is needed, and expiries the clock
    // cannot hold.
    for (const char* text : {"[]", "{", R"({"initializes": "yes"})", R"({"login": {"result": "maybe"}})",
                             R"({"login": {"expiresAt": -5}})", R"({"login": {"expiresAt": 9223372037}})",
                             R"({"login": {"expiresAt": 253402300799}})", R"({"logoutPolls": -1})", R"({"login": 3})",
                             R"({"initFrames": -1})", R"({"initFrames": 1.5})"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(FacebookSdkScript::FromJsonText(text, error));
        EXPECT_FALSE(error.empty());
    }
}

// The expiry becomes a clock time; the clock's last whole second is 2262-04-11T23:47:16Z.
TEST(FacebookSdkScriptTest, TheLatestExpiryIsTheClocksLastWholeSecond) {
    std::string error;
    // A signed 64-bit count of nanoseconds ends at 9223372036.854775807 seconds, so 9223372036
    // still fits and 9223372037 does not.
    auto script = FacebookSdkScript::FromJsonText(R"({"login": {"expiresAt": 9223372036}})", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->expiresAt.time_since_epoch(), std::chrono::seconds(9223372036));
    EXPECT_FALSE(FacebookSdkScript::FromJsonText(R"({"login": {"expiresAt": 9223372037}})", error));
    EXPECT_EQ(error, "login.expiresAt is out of range");
}

TEST(FacebookSdkScriptTest, LogOutShowsAfterTheScriptedPolls) {
    FacebookSdkScript script;
    script.loggedInAtStart = true;
    script.logoutPolls = 2;
    // The script is set before Reset, so that the fresh state starts from this script's
    // loggedInAtStart.
    FacebookSdk::SetScript(script);
    FacebookSdk::Reset();
    ASSERT_TRUE(FacebookSdk::IsLoggedIn());
    FacebookSdk::LogOut();
    // Each IsLoggedIn call after LogOut uses up one poll. With logoutPolls at 2 the first two
    // still answer true and the third answers false, so an extra call here would shift the
    // results.
    EXPECT_TRUE(FacebookSdk::IsLoggedIn());
    EXPECT_TRUE(FacebookSdk::IsLoggedIn());
    EXPECT_FALSE(FacebookSdk::IsLoggedIn());
    // The SDK state is reached through static calls and outlives the test, so the defaults are put
    // back for whichever test runs next.
    FacebookSdk::SetScript({});
    FacebookSdk::Reset();
    EXPECT_FALSE(FacebookSdk::IsLoggedIn());
}

// Init answers on engine frames, so these tests need a running engine. TearDown restores the
// default script even when an assertion has ended the test early.
class FacebookSdkInitTest : public TestSupport::EngineFixture {
protected:
    void TearDown() override {
        FacebookSdk::SetScript({});
        FacebookSdk::Reset();
    }
};

TEST_F(FacebookSdkInitTest, AScriptedStartAnswersAfterItsFramesAndAResetDropsIt) {
    FacebookSdkScript script;
    script.initFrames = 3;
    FacebookSdk::SetScript(script);
    FacebookSdk::Reset();
    int answers = 0;
    FacebookSdk::Init([&] { ++answers; });
    EXPECT_FALSE(FacebookSdk::IsInitialized());
    // Two frames are one short of the scripted three, so no answer may have come yet.
    Frames(2);
    EXPECT_EQ(answers, 0);
    // Up to five further frames are allowed, so the test does not fix the exact frame on which the
    // answer comes.
    ASSERT_TRUE(FramesUntil([&] { return answers == 1; }, 5));
    EXPECT_TRUE(FacebookSdk::IsInitialized());
    EXPECT_FALSE(FacebookSdk::CurrentAccessToken()) << "nobody logged in";

    FacebookSdk::Reset();
    // This second start is reset before any frame runs. Ten frames are well past the scripted
    // three, so an answer that survived the reset would raise the count to 2.
    FacebookSdk::Init([&] { ++answers; });
    FacebookSdk::Reset();
    Frames(10);
    EXPECT_EQ(answers, 1) << "an answer of before the reset is dropped";
    EXPECT_FALSE(FacebookSdk::IsInitialized());
}

TEST(FacebookSdkTokenTest, TheTokenIsTheLoggedInUsersAndReadingItIsNoLogOutPoll) {
    FacebookSdkScript script;
    script.loggedInAtStart = true;
    script.logoutPolls = 1;
    FacebookSdk::SetScript(script);
    FacebookSdk::Reset();
    auto token = FacebookSdk::CurrentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->UserId, script.userId);
    EXPECT_EQ(token->ExpirationTime, script.expiresAt);
    FacebookSdk::LogOut();
    // Reading the token must not use up the single scripted poll; if it did, the IsLoggedIn call
    // below would already answer false.
    EXPECT_TRUE(FacebookSdk::CurrentAccessToken());
    EXPECT_TRUE(FacebookSdk::IsLoggedIn()) << "the one poll still shows the user";
    EXPECT_FALSE(FacebookSdk::IsLoggedIn());
    // The token goes together with the login, once the polls have run out.
    EXPECT_FALSE(FacebookSdk::CurrentAccessToken());
    FacebookSdk::SetScript({});
    FacebookSdk::Reset();
}

} // namespace
