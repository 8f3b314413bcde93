/*
 * Boots the real client from a written deployment file and checks what the analytics initialisers
 * make of it. Boot writes the JSON, sets the client up and runs a few frames; the tests then look
 * at the engine objects and at the calls recorded for the native bridge and for Adjust. Settings
 * such as the device must be changed before Boot, because they are read during it. TearDown shuts
 * the client down again so that the next test can boot afresh.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "analytics/AdjustInit.h"
#include "analytics/AndroidQuillmereAnalytics.h"
#include "analytics/QuillmereAnalyticsInit.h"
#include "analytics/QuillmereAnalyticsPlugin.h"
#include "framework/core/AppInfo.h"
#include "framework/core/InitializerRegistry.h"
#include "framework/core/OstrelManager.h"
#include "main/Wiring.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/LocalSettings.h"
#include "support/AppSettingsEnv.h"

namespace {

using Ostrel::Core::OstrelManager;
using Ostrel::Plugins::QuillmereAnalyticsPlugin;
using Platform::Sdk::AdjustSdk;
using Platform::Sdk::NativeClassBridge;
using Json = nlohmann::ordered_json;

class StartupBootTest : public AnalyticsTests::SdkFixture {
protected:
    // The client does not start without the build's settings.
    TestSupport::AppSettingsEnv appSettings;

    void TearDown() override {
        // The client goes first, while the app data path and the device are still those of the
        // test; the base TearDown then resets them.
        Kestro::ShutDownClient(engine);
        Platform::LocalSettings::SetCurrent(nullptr);
        SdkFixture::TearDown();
    }

    // A real boot of the client's boot scene with this deployment's configuration.
    void Boot(const std::string& configJson) {
        Kestro::ProgramOptions options;
        options.configFile = folder.Write("deploy.json", configJson).string();
        options.dataDir = folder.Path().string();
        std::string error;
        ASSERT_TRUE(Kestro::SetUpClient(engine, options, error)) << error;
        // Gives the boot scene time to run its initialisers and to load the next scene, and the
        // new plugin its first frame.
        Frames(3);
        ASSERT_TRUE(OstrelManager::IsInitialized());
    }

    // The values are distinct so that swapped settings show up. 9007199254740993 is 2^53 + 1, the
    // first whole number a double cannot hold; passing through one would turn it into
    // 9007199254740992.
    static std::string Deployment(const std::string& logLevel, bool production = false) {
        return R"({"IsProductionEnvironment": )" + std::string(production ? "true" : "false") +
               R"(, "Android": {"AdjustAppToken": "adj-app-token", "AdjustEnableEventBuffering": true,
                  "AdjustIsSandbox": false, "AdjustLogLevel": ")" + logLevel + R"(",
                  "secretId": 9007199254740993, "info1": 11, "info2": 22, "info3": 33, "info4": 44,
                  "QMAGameId": "qg-1", "QMAAppId": "qa-2", "QMAToken": "qt-secret", "QMAUserId": "qu-4"}})";
    }
};

TEST_F(StartupBootTest, BothInitialisersJoinTheRegistryUnderTheirFullTypeNames) {
    EXPECT_TRUE(Ostrel::Core::InitializerRegistry::Find("Ostrel.Plugins.QuillmereAnalyticsInit"));
    EXPECT_TRUE(Ostrel::Core::InitializerRegistry::Find("Ostrel.Plugins.AdjustInit"));
    // The registry also has to answer no for names that were not registered, so the two checks
    // above mean something.
    EXPECT_FALSE(Ostrel::Core::InitializerRegistry::Find("Ostrel.Plugins.KochavaInit"));
    EXPECT_FALSE(Ostrel::Core::InitializerRegistry::Find("Ostrel.Plugins.AppLovinInit"));
}

TEST_F(StartupBootTest, ABootMakesThePublisherPluginThenStartsAttributionOnce) {
    Boot(Deployment("Info"));
    auto* qmaObject = engine.FindByName("QuillmereAnalyticsPlugin");
    auto* adjustObject = engine.FindByName("Adjust");
    ASSERT_NE(qmaObject, nullptr);
    ASSERT_NE(adjustObject, nullptr);
    EXPECT_TRUE(qmaObject->IsPersistent());
    EXPECT_TRUE(adjustObject->IsPersistent());
    EXPECT_TRUE(qmaObject->ActiveSelf());
    EXPECT_TRUE(adjustObject->ActiveSelf());
    // Both survived the lobby scene's load, made in the list's order.
    auto roots = engine.Roots();
    // Gives an object's position among the root objects. A lower position means that it was made
    // earlier.
    auto at = [&](Platform::GameObject* o) { return std::find(roots.begin(), roots.end(), o) - roots.begin(); };
    EXPECT_LT(at(qmaObject), at(adjustObject));
    // The boot scene has been left, so the two objects got here only because they are persistent.
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);

    auto* plugin = qmaObject->GetComponent<QuillmereAnalyticsPlugin>();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GameId(), "qg-1");
    EXPECT_EQ(plugin->AppId(), "qa-2");
    EXPECT_EQ(plugin->Token(), "qt-secret");
    EXPECT_EQ(plugin->UserId(), "qu-4");
    // Follows from the deployment: IsProductionEnvironment is false here, which turns debug mode
    // on.
    EXPECT_TRUE(plugin->debugMode);
    ASSERT_NE(plugin->Backend(), nullptr);
    // The ids from the file arrive at the bridge in the order game, app, token, followed by the
    // debug flag.
    EXPECT_EQ(NativeClassBridge::Recorder().CallsNamed("initialize")[0].args,
              Json::array({"1.7.1", "qg-1", "qa-2", "qt-secret", true}));

    // Stops here if attribution did not start exactly once, since the checks below index into that
    // call.
    ASSERT_EQ(AdjustSdk::StartCount(), 1);
    auto start = AdjustSdk::Recorder().CallsNamed("start");
    ASSERT_EQ(start.size(), 1u);
    // The text comparison also fixes the order of the fields. "production" comes from
    // AdjustIsSandbox being false, although IsProductionEnvironment is false too. The level Info
    // becomes 3, and appSecret holds secretId followed by info1 to info4.
    EXPECT_EQ(start[0].args[0].dump(),
              R"({"appToken":"adj-app-token","environment":"production","allowSuppressLogLevel":false,"logLevel":3,)"
              R"("sendInBackground":false,"eventBufferingEnabled":true,"launchDeferredDeeplink":true,)"
              R"("appSecret":[9007199254740993,11,22,33,44]})");
    auto* component = adjustObject->GetComponent<Platform::Sdk::AdjustComponent>();
    ASSERT_NE(component, nullptr);
    // The component carries the token but is marked for a manual start, in keeping with the single
    // start counted above.
    EXPECT_TRUE(component->startManually);
    EXPECT_EQ(component->appToken, "adj-app-token");

    // Secrets reach the SDK queues, not the log.
    EXPECT_FALSE(log.Contains("qt-secret"));
    EXPECT_FALSE(log.Contains("adj-app-token"));
    EXPECT_FALSE(log.Contains("9007199254740993"));
    // Shows that the token did travel to the SDK, so its absence from the log is not just a token
    // that was lost.
    EXPECT_NE(TestSupport::ReadBytes(folder.Path() / "adjust-outbox.jsonl").find("adj-app-token"), std::string::npos);
}

TEST_F(StartupBootTest, ProductionTurnsThePublisherDebugModeOff) {
    Boot(Deployment("Info", true));
    // The debug flag is the last argument of initialize; a production deployment turns it from
    // true to false.
    EXPECT_EQ(NativeClassBridge::Recorder().CallsNamed("initialize")[0].args.back(), false);
}

// Pairs a level name from the configuration with the number sent to the SDK and with the expected
// suppress flag.
struct LevelCase {
    const char* name;
    int sdkValue;
    bool allowSuppress;
};

class StartupLogLevelTest : public StartupBootTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(StartupLogLevelTest, OnlySuppressAllowsSuppressingTheLogLevel) {
    // The level is read while booting, so each case needs a boot of its own.
    Boot(Deployment(GetParam().name));
    auto start = AdjustSdk::Recorder().CallsNamed("start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].args[0]["logLevel"], GetParam().sdkValue);
    EXPECT_EQ(start[0].args[0]["allowSuppressLogLevel"], GetParam().allowSuppress);
}

// The numbers run from 1 for Verbose to 7 for Suppress, and only the last one sets the flag. The
// names double as test names, so they must be unique and contain only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Levels, StartupLogLevelTest,
                         ::testing::Values(LevelCase{"Verbose", 1, false}, LevelCase{"Debug", 2, false},
                                           LevelCase{"Info", 3, false}, LevelCase{"Warn", 4, false},
                                           LevelCase{"Error", 5, false}, LevelCase{"Assert", 6, false},
                                           LevelCase{"Suppress", 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupBootTest, AnEmptyPublisherTokenLeavesThePluginWithoutBackEnd) {
    Boot(R"({"Android": {"QMAToken": ""}})");
    auto* plugin = engine.FindFirst<QuillmereAnalyticsPlugin>();
    ASSERT_NE(plugin, nullptr);
    // The plugin object is still made and only its back end is missing. The failure is logged at
    // Exception level and does not stop the boot.
    EXPECT_EQ(plugin->Backend(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Exception, "token is null"));
    EXPECT_EQ(AdjustSdk::StartCount(), 1) << "the attribution start does not depend on it";
}

TEST_F(StartupBootTest, TheAmazonBlockIsUsedOnAnAmazonDevice) {
    auto device = Platform::DeviceInfo::Current();
    device.manufacturer = "Amazon";
    Platform::DeviceInfo::SetCurrent(device);
    // AppInfo keeps its answers once asked, so a changed manufacturer is noticed only after they
    // are forgotten.
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    // Both blocks carry a token, so the one that reaches the SDK tells which block was read.
    Boot(R"({"Android": {"AdjustAppToken": "android-token"}, "Amazon": {"AdjustAppToken": "amazon-token"}})");
    // TearDown restores the device but not these cached answers. Without this line later tests
    // could still be treated as running on an Amazon device.
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    EXPECT_EQ(AdjustSdk::Recorder().CallsNamed("start")[0].args[0]["appToken"], "amazon-token");
}

} // namespace
