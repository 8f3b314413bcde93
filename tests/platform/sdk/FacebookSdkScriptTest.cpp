// The social SDK stand-in's settings file and its log-out polls.
#include <gtest/gtest.h>

#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FacebookSdkScript.h"

namespace {

using Platform::Sdk::FacebookLoginOutcome;
using Platform::Sdk::FacebookSdk;
using Platform::Sdk::FacebookSdkScript;

TEST(FacebookSdkScriptTest, JsonOverridesTheDefaults) {
    std::string error;
    auto script = FacebookSdkScript::FromJsonText(
        R"({"initializes": false, "loggedInAtStart": true,
            "login": {"result": "failed", "error": "No network", "userId": "77", "expiresAt": 86400},
            "logoutPolls": null, "graphAddress": "http://127.0.0.1:9/graph", "other": 1})",
        error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(script->initializes);
    EXPECT_TRUE(script->loggedInAtStart);
    EXPECT_EQ(script->login, FacebookLoginOutcome::Failed);
    EXPECT_EQ(script->loginError, "No network");
    EXPECT_EQ(script->userId, "77");
    EXPECT_EQ(script->expiresAt.time_since_epoch(), std::chrono::seconds(86400));
    EXPECT_FALSE(script->logoutPolls);
    EXPECT_EQ(script->graphAddress, "http://127.0.0.1:9/graph");
    EXPECT_EQ(FacebookSdkScript::FromJsonText("{}", error), FacebookSdkScript{});
}

TEST(FacebookSdkScriptTest, BadSettingsAreRefusedWithAReason) {
    for (const char* text : {"[]", "{", R"({"initializes": "yes"})", R"({"login": {"result": "maybe"}})",
                             R"({"login": {"expiresAt": -5}})", R"({"logoutPolls": -1})", R"({"login": 3})"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(FacebookSdkScript::FromJsonText(text, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(FacebookSdkScriptTest, LogOutShowsAfterTheScriptedPolls) {
    FacebookSdkScript script;
    script.loggedInAtStart = true;
    script.logoutPolls = 2;
    FacebookSdk::SetScript(script);
    FacebookSdk::Reset();
    ASSERT_TRUE(FacebookSdk::IsLoggedIn());
    FacebookSdk::LogOut();
    EXPECT_TRUE(FacebookSdk::IsLoggedIn());
    EXPECT_TRUE(FacebookSdk::IsLoggedIn());
    EXPECT_FALSE(FacebookSdk::IsLoggedIn());
    FacebookSdk::SetScript({});
    FacebookSdk::Reset();
    EXPECT_FALSE(FacebookSdk::IsLoggedIn());
}

} // namespace
