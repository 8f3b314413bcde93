/*
 * Checks how a configuration is read from JSON text and how the running device steers which part
 * of it is used. The parsing tests feed text to Config::FromJsonText and compare the members, or
 * expect an InvalidDataException whose message names the problem. The device tests swap the
 * process-wide Platform::DeviceInfo, then ask AppInfo and Config::Platform. AppInfo keeps its
 * Amazon answer between calls, so those tests must clear it whenever they want a changed
 * manufacturer to be noticed.
 */
#include "framework/core/Config.h"

#include <gtest/gtest.h>

#include "framework/core/AppInfo.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/device/DeviceInfo.h"

namespace Ostrel::Core {
namespace {

TEST(ConfigTest, ReadsEveryMemberByItsName) {
    // The unknown member holds a nested object and a list, and the parse must still succeed, so
    // unknown names are skipped whole. Only the Android block is given here.
    Config c = Config::FromJsonText(R"({
        "TermsOfUseURL": "t", "SupportPageURL": "s", "TwitterURL": "tw", "FacebookURL": "fb",
        "InstagramURL": "ig", "FacebookAppID": "123", "LP_AppID": "lp", "LP_Production_Key": "pk",
        "LP_Development_Key": "dk", "IsProductionEnvironment": true, "Configuration": "qa",
        "GameHubServer": "http://hub/", "MachineIconServer": "http://icons/", "AssetBundlesServer": "http://art/",
        "Unknown": {"ignored": [1, 2]},
        "Android": {"AdjustAppToken": "tok", "AdjustEnableEventBuffering": true, "AdjustIsSandbox": true,
                    "AdjustLogLevel": "Suppress", "AdjustRevenueTrackingEvent": "rev", "secretId": 9007199254740993,
                    "info1": -1, "info2": 2, "info3": 3, "info4": 4, "QMAGameId": "g", "QMAAppId": "a",
                    "QMAToken": "q", "QMAUserId": "u", "IronSourceID": "iron", "EngineAnalyticsProjectID": "e"}
    })");
    EXPECT_EQ(c.TermsOfUseURL, "t");
    EXPECT_EQ(c.InstagramURL, "ig");
    EXPECT_EQ(c.LP_Development_Key, "dk");
    EXPECT_TRUE(c.IsProductionEnvironment);
    EXPECT_EQ(c.Configuration, "qa");
    EXPECT_EQ(c.AssetBundlesServer, "http://art/");
    const PlatformConfig& a = c.Android;
    EXPECT_EQ(a.AdjustAppToken, "tok");
    EXPECT_TRUE(a.AdjustEnableEventBuffering);
    EXPECT_EQ(a.AdjustLogLevel, AdjustLogLevel::Suppress);
    // The number is 2^53 + 1. Read through a double it would become 9007199254740992 and this line
    // would fail.
    EXPECT_EQ(a.secretId, 9007199254740993LL); // beyond a double's exact range
    EXPECT_EQ(a.info1, -1);
    EXPECT_EQ(a.info4, 4);
    EXPECT_EQ(a.QMAUserId, "u");
    EXPECT_EQ(a.IronSourceID, "iron");
}

// Amazon is present but empty while Android and iOS are absent, and the three must come out alike.
// The game ids and the token default to the text "0", not to an empty text.
TEST(ConfigTest, ABlockThatSetsNothingKeepsItsDefaults) {
    Config c = Config::FromJsonText(R"({"Amazon": {}})");
    for (const PlatformConfig* p : {&c.Amazon, &c.Android, &c.iOS}) {
        EXPECT_EQ(p->AdjustLogLevel, AdjustLogLevel::Info);
        EXPECT_EQ(p->AdjustRevenueTrackingEvent, "");
        EXPECT_EQ(p->QMAGameId, "0");
        EXPECT_EQ(p->QMAAppId, "0");
        EXPECT_EQ(p->QMAToken, "0");
        EXPECT_FALSE(p->AdjustIsSandbox);
        EXPECT_EQ(p->secretId, 0);
    }
    EXPECT_EQ(c.GameHubServer, "");
    EXPECT_FALSE(c.IsProductionEnvironment);
}

// One rejected input with the part of the error message that must appear for it.
struct BadAsset {
    std::string text;
    const char* messagePart;
};

class ConfigRejectsTest : public ::testing::TestWithParam<BadAsset> {};

// The message says what is wrong without quoting a value of the asset.
TEST_P(ConfigRejectsTest, WithAClearMessageThatQuotesNoValue) {
    // The exception is caught by hand because its message is examined. An exception of another
    // type passes this catch and fails the test by escaping it.
    try {
        Config::FromJsonText(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    } catch (const Exceptions::InvalidDataException& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
        // The inputs that carry the marker s3cr3t prove that the message doesn't leak it, even
        // when the bad value is the marker itself.
        EXPECT_EQ(message.find("s3cr3t"), std::string::npos) << message;
    }
}

// The first six fail as JSON, the rest by shape or type. The NUL case passes its length, 22 bytes
// of object + 1 NUL + 8 bytes of quoted marker = 31, since a plain C string would end at the NUL
// and leave valid JSON. 300 brackets exceed the limit of 256 levels. 18446744073709551615 is 2^64
// - 1, which is whole but too large for a signed 64-bit number. Members inside a block are
// reported with their path, as in Android.secretId.
INSTANTIATE_TEST_SUITE_P(Assets, ConfigRejectsTest, ::testing::Values(
    BadAsset{"", "not valid JSON"},
    BadAsset{R"({"LP_Production_Key": "s3cr3t" "GameHubServer": 1})", "not valid JSON"},
    BadAsset{R"({"LP_Production_Key": s3cr3t})", "not valid JSON"},
    BadAsset{R"({"AdjustLogLevel": 1e999, "LP_Production_Key": "s3cr3t"})", "not valid JSON (a number out of range)"},
    BadAsset{std::string("{\"GameHubServer\": \"x\"}\0\"s3cr3t\"", 31), "not valid JSON (a NUL byte"},
    BadAsset{std::string(300, '[') + std::string(300, ']'), "not valid JSON (nested deeper than 256 levels)"},
    BadAsset{R"(["s3cr3t"])", "must be a JSON object"},
    BadAsset{R"({"GameHubServer": 5, "LP_Production_Key": "s3cr3t"})", "\"GameHubServer\" must be a text"},
    BadAsset{R"({"IsProductionEnvironment": "s3cr3t"})", "\"IsProductionEnvironment\" must be true or false"},
    BadAsset{R"({"Android": "s3cr3t"})", "\"Android\" must be an object"},
    BadAsset{R"({"Android": {"secretId": "s3cr3t"}})", "\"Android.secretId\" must be a whole number"},
    BadAsset{R"({"Android": {"info1": 1.5}})", "\"Android.info1\" must be a whole number"},
    BadAsset{R"({"Android": {"info2": 18446744073709551615}})", "\"Android.info2\" must be a whole number"},
    BadAsset{R"({"Amazon": {"AdjustLogLevel": "s3cr3t"}})", "\"Amazon.AdjustLogLevel\" must be one of"}));

// Saves the device description before each test and puts it back afterwards, because it is shared
// by the whole process.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Platform::DeviceInfo::Current();
        // An Amazon answer kept from an earlier test would otherwise decide this one.
        AppInfo::ForgetCachedAnswersForTests();
    }
    void TearDown() override {
        Platform::DeviceInfo::SetCurrent(saved);
        // Cleared after the restore, so that the next question is answered from the saved device
        // and not from the test's.
        AppInfo::ForgetCachedAnswersForTests();
    }
    // Starts from the saved description each time, so only the manufacturer differs from the real
    // one.
    void Manufacturer(const char* name) {
        auto info = saved;
        info.manufacturer = name;
        Platform::DeviceInfo::SetCurrent(info);
    }
    Platform::DeviceInfo saved;
};

TEST_F(DeviceTest, AnAmazonDeviceIsKnownIgnoringCaseAndChoosesTheAmazonBlock) {
    for (const char* name : {"AMAZON", "amazon", "Amazon"}) {
        // Without this the answer for "AMAZON" would be kept and the other two spellings would not
        // be examined.
        AppInfo::ForgetCachedAnswersForTests();
        Manufacturer(name);
        EXPECT_TRUE(AppInfo::IsAmazonPlatform()) << name;
    }
    // Both blocks get different ids, so the id that Platform() returns tells which block was
    // chosen.
    Config c;
    c.Amazon.IronSourceID = "amazon";
    c.Android.IronSourceID = "android";
    EXPECT_EQ(c.Platform().IronSourceID, "amazon");
    AppInfo::ForgetCachedAnswersForTests();
    // The name begins with Amazon but must not match, so the whole name counts and not a prefix.
    Manufacturer("Amazonia");
    EXPECT_FALSE(AppInfo::IsAmazonPlatform());
    EXPECT_EQ(c.Platform().IronSourceID, "android");
}

// A negative answer is kept as well: the change to Amazon goes unnoticed because the cache isn't
// cleared in between.
TEST_F(DeviceTest, TheAmazonAnswerIsAskedOnceThenKept) {
    Manufacturer("samsung");
    EXPECT_FALSE(AppInfo::IsAmazonPlatform());
    Manufacturer("Amazon");
    EXPECT_FALSE(AppInfo::IsAmazonPlatform());
}

TEST_F(DeviceTest, TextQueriesAskThePlatformEachTime) {
    auto info = saved;
    info.packageName = "com.example.casino";
    info.versionName = "3.2.1";
    info.versionCode = 1234;
    info.deviceId = "0123456789abcdef";
    Platform::DeviceInfo::SetCurrent(info);
    EXPECT_EQ(AppInfo::BundleId(), "com.example.casino");
    EXPECT_EQ(AppInfo::Version(), "3.2.1");
    EXPECT_EQ(AppInfo::BuildVersion(), "1234");
    EXPECT_EQ(AppInfo::DeviceUniqueIdentifier(), "0123456789abcdef");
    // No cache is cleared before this second question, so 1235 can only appear if the version code
    // is read again.
    info.versionCode = 1235;
    Platform::DeviceInfo::SetCurrent(info);
    EXPECT_EQ(AppInfo::BuildVersion(), "1235");
}

} // namespace
} // namespace Ostrel::Core
