/*
 * Drives the analytics plugin through engine frames and pauses, and compares what arrives at the
 * native class bridge. The plugin has no back end until its first frame; that frame picks the
 * Android one, the null one on another platform, or none when a required id is absent. This state
 * decides whether a later call is forwarded, ignored or dropped with an error in the log.
 * MakePlugin therefore fills in the settings before it runs that frame, and tests pass false when
 * they need to act earlier.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "analytics/AndroidQuillmereAnalytics.h"
#include "analytics/NullQuillmereAnalytics.h"
#include "analytics/QuillmereAnalyticsPlugin.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/engine/GameObject.h"

namespace {

using Ostrel::Plugins::AndroidQuillmereAnalytics;
using Ostrel::Plugins::NullQuillmereAnalytics;
using Ostrel::Plugins::QuillmereAnalyticsPlugin;
using Platform::Log::Level;
using Platform::Sdk::NativeClassBridge;
using Json = nlohmann::ordered_json;

// The exact log text for an event without a back end, whether the first frame has not run yet or
// the start has failed.
constexpr const char* kNotInitialized = "Can't log event: QuillmereAnalytics is not initialized";

class QuillmereAnalyticsPluginTest : public AnalyticsTests::SdkFixture {
protected:
    // Adding the component does not start it; the settings are read in the first frame, so they
    // can still be filled in here. Pass false to change a setting or to look at the plugin before
    // that frame.
    QuillmereAnalyticsPlugin* MakePlugin(bool start = true) {
        auto* object = Platform::GameObject::Create("QuillmereAnalyticsPlugin");
        auto* plugin = object->AddComponent<QuillmereAnalyticsPlugin>();
        plugin->gameId = "g-12";
        plugin->appId = "a-34";
        plugin->token = "tok-secret";
        plugin->userId = "u-56";
        plugin->debugMode = true;
        if (start) Frames(1);
        return plugin;
    }

    std::vector<Platform::Sdk::SdkCall> Calls() const { return NativeClassBridge::Recorder().Calls(); }
    std::vector<std::string> Methods() const { return NativeClassBridge::Recorder().MethodNames(); }
};

TEST_F(QuillmereAnalyticsPluginTest, TheFirstFrameStartsTheAndroidBackEndWithFiveArguments) {
    auto* plugin = MakePlugin(false);
    EXPECT_EQ(plugin->Backend(), nullptr);
    EXPECT_TRUE(Calls().empty());
    Frames(1);
    ASSERT_NE(dynamic_cast<AndroidQuillmereAnalytics*>(plugin->Backend()), nullptr);
    auto calls = Calls();
    // Opening the class comes before initialize. The assertion on the size guards the indexing
    // below.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (Platform::Sdk::SdkCall{"openClass", Json::array({AndroidQuillmereAnalytics::kPluginClassname})}));
    // The user id is not passed; the last argument is the debug flag.
    EXPECT_EQ(calls[1], (Platform::Sdk::SdkCall{"initialize", Json::array({"1.7.1", "g-12", "a-34", "tok-secret", true})}));
    EXPECT_FALSE(log.Contains("tok-secret"));
    // Further frames must not initialise again, so the count stays at two.
    Frames(2);
    EXPECT_EQ(Calls().size(), 2u) << "initialises once";
    auto lines = OutboxLines("native-bridge-outbox.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // Compares the whole line, which fixes the argument order and shows that the debug flag is
    // written as a JSON boolean, not as text.
    EXPECT_EQ(lines[1], R"({"call":"initialize","args":["1.7.1","g-12","a-34","tok-secret",true]})");
}

TEST_F(QuillmereAnalyticsPluginTest, EventsCarryTheirParametersAndExtensionStringInOrder) {
    auto* plugin = MakePlugin();
    // Removes the openClass and initialize calls of the first frame.
    NativeClassBridge::Recorder().Clear();
    // The bridge receives this map as one string: pairs joined with &, and the space in "Big Win"
    // written as a plus sign.
    QuillmereAnalyticsPlugin::ExtMap ext{{"level", "3"}, {"machine_name", "Big Win"}};
    plugin->LogEvent(std::string("spin"), std::string("a"), std::string("b"), std::string("c"), &ext);
    // Parameters left out are sent as null, so the bridge gets five arguments in fixed positions
    // whatever the caller passes.
    plugin->LogEvent(std::string("bare"));
    // This overload takes the map directly after the name. It is the same filled map, so only the
    // three parameters in between are null.
    plugin->LogEvent(std::string("empty_ext"), &ext);
    auto calls = NativeClassBridge::Recorder().CallsNamed("logEvent");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args, Json::array({"spin", "a", "b", "c", "level=3&machine_name=Big+Win"}));
    EXPECT_EQ(calls[1].args, Json::array({"bare", nullptr, nullptr, nullptr, nullptr}));
    EXPECT_EQ(calls[2].args, Json::array({"empty_ext", nullptr, nullptr, nullptr, "level=3&machine_name=Big+Win"}));
}

TEST_F(QuillmereAnalyticsPluginTest, AnAbsentNameFails) {
    auto* plugin = MakePlugin();
    try {
        // An absent name is an error thrown at the caller, not a log entry. If nothing is thrown,
        // FAIL on the next line ends the test.
        plugin->LogEvent(std::nullopt);
        FAIL() << "no error";
    } catch (const Ostrel::Exceptions::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "name is null");
    }
}

TEST_F(QuillmereAnalyticsPluginTest, PurchasesPassEverySettingWithA64BitTime) {
    auto* plugin = MakePlugin();
    NativeClassBridge::Recorder().Clear();
    // Larger than 2147483647, the highest signed 32-bit value, so a conversion to a 32-bit int on
    // the way would change the number.
    const std::int64_t beyond32Bits = 4102444800LL; // 2100-01-01
    plugin->LogAndroidGoogleInAppPurchase("inapp", "sku.1", "4.99", beyond32Bits, "GPA.1", "USD");
    // The Amazon call takes a time point and sends whole seconds. The extra 900 ms are cut off,
    // not rounded up: 4102444800.9 goes out as 4102444800.
    plugin->LogAndroidAmazonInAppPurchase("inapp", "sku.2", "9.99",
                                          std::chrono::system_clock::time_point(std::chrono::seconds(beyond32Bits) +
                                                                                std::chrono::milliseconds(900)),
                                          "rcpt-1", "US");
    auto calls = Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (Platform::Sdk::SdkCall{"logGoogleInAppPurchase",
                                                Json::array({"inapp", "sku.1", "4.99", beyond32Bits, "GPA.1", "USD"})}));
    EXPECT_EQ(calls[1], (Platform::Sdk::SdkCall{"logAmazonInAppPurchase",
                                                Json::array({"inapp", "sku.2", "9.99", beyond32Bits, "rcpt-1", "US"})}));
}

TEST_F(QuillmereAnalyticsPluginTest, PauseAndResumeReachTheBackEnd) {
    MakePlugin();
    NativeClassBridge::Recorder().Clear();
    // The pause goes through the engine, not through a direct call, so this also covers the
    // plugin's own link to the engine's pause notice.
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"onPause", "onResume"}));
}

TEST_F(QuillmereAnalyticsPluginTest, TheSdkVersionAndDestroyGoThroughTheHandle) {
    auto* plugin = MakePlugin();
    NativeClassBridge::SetStaticTextAnswer(AndroidQuillmereAnalytics::kPluginClassname, "getSDKVersion", "3.2.1");
    auto* backend = plugin->Backend();
    EXPECT_EQ(backend->SDKVersion(), "3.2.1");
    EXPECT_EQ(plugin->SDKVersion(), "?.?.?");
    NativeClassBridge::Recorder().Clear();
    // Destroy calls the native destroy and then releases the class handle. The order matters,
    // because a released class can take no more calls.
    backend->Destroy();
    EXPECT_EQ(Methods(), (std::vector<std::string>{"destroy", "releaseClass"}));
    // With the handle gone the version falls back to the placeholder, without an error. A second
    // Destroy and a pause are also harmless, so the count below stays at the two calls made above.
    EXPECT_EQ(backend->SDKVersion(), "?.?.?");
    backend->Destroy();
    backend->OnPause();
    EXPECT_EQ(Methods().size(), 2u) << "nothing reaches a released class";
}

TEST_F(QuillmereAnalyticsPluginTest, ElsewhereTheNullBackEndIgnoresEverythingAfterOneWarning) {
    // Must come before MakePlugin, since the back end is chosen in the first frame.
    SetPlatform("Linux");
    auto* plugin = MakePlugin();
    ASSERT_NE(dynamic_cast<NullQuillmereAnalytics*>(plugin->Backend()), nullptr);
    plugin->LogEvent(std::string("spin"));
    engine.SetPaused(true);
    EXPECT_TRUE(Calls().empty());
    // The list must match exactly, so the event and the pause above added no warnings of their
    // own.
    EXPECT_EQ(log.Messages(Level::Warning),
              std::vector<std::string>{"QuillmereAnalytics warning: platform not supported. All calls will be ignored"});
    // Unlike events, which the null back end ignores silently, each of the two purchase calls
    // leaves an error in the log.
    plugin->LogAndroidGoogleInAppPurchase("inapp", "s", "1", 1, "o", "USD");
    plugin->LogAndroidAmazonInAppPurchase("inapp", "s", "1", {}, "r", "US");
    EXPECT_EQ(log.Messages(Level::Error), (std::vector<std::string>{"Can't log Google In-App Purchase: Android player only",
                                                                    "Can't log Amazon In-App Purchase: Android player only"}));
    EXPECT_EQ(plugin->Backend()->SDKVersion(), "?.?.?");
}

// One case per required id. The member pointer lets a single test body clear whichever id the case
// names, and error is the text expected in the log.
struct MissingId {
    std::optional<std::string> QuillmereAnalyticsPlugin::*field;
    const char* error;
    friend void PrintTo(const MissingId& m, std::ostream* os) { *os << m.error; }
};

class QuillmereMissingIdTest : public QuillmereAnalyticsPluginTest, public ::testing::WithParamInterface<MissingId> {};

TEST_P(QuillmereMissingIdTest, AnAbsentIdLeavesThePluginWithoutBackEndForGood) {
    // Created without a frame, so that the id can be removed before the start reads it.
    auto* plugin = MakePlugin(false);
    (plugin->*GetParam().field) = std::nullopt;
    // The first frame fails to start the plugin; the second shows that no later frame makes up for
    // it.
    Frames(2);
    EXPECT_EQ(plugin->Backend(), nullptr);
    // The failure surfaces as an entry at Exception level. The list of errors below is filtered by
    // Error level and so does not contain it.
    EXPECT_TRUE(log.Contains(Level::Exception, GetParam().error));
    plugin->LogEvent(std::string("spin"));
    plugin->LogAndroidGoogleInAppPurchase("inapp", "s", "1", 1, "o", "USD");
    plugin->LogAndroidAmazonInAppPurchase("inapp", "s", "1", {}, "r", "US");
    // The Google and the Amazon call share one text here, which is why the same line is expected
    // twice.
    EXPECT_EQ(log.Messages(Level::Error),
              (std::vector<std::string>{kNotInitialized,
                                        "Can't log Google Play In-App purchase: QuillmereAnalytics is not initialized",
                                        "Can't log Google Play In-App purchase: QuillmereAnalytics is not initialized"}));
    EXPECT_TRUE(Calls().empty());
}

// userId has no case because it is not among the arguments of initialize.
INSTANTIATE_TEST_SUITE_P(Ids, QuillmereMissingIdTest,
                         ::testing::Values(MissingId{&QuillmereAnalyticsPlugin::gameId, "gameId is null"},
                                           MissingId{&QuillmereAnalyticsPlugin::appId, "appId is null"},
                                           MissingId{&QuillmereAnalyticsPlugin::token, "token is null"}));

TEST_F(QuillmereAnalyticsPluginTest, CallsBeforeTheFirstFrameAreDropped) {
    auto* plugin = MakePlugin(false);
    plugin->LogEvent(std::string("early"));
    // Logs the platform error although there is no back end yet, so the missing back end is not
    // what it reports.
    plugin->LogIOSPaymentTransaction("i", "p", 1, {});
    EXPECT_EQ(log.Messages(Level::Error),
              (std::vector<std::string>{kNotInitialized, "Can't log payment transaction: iOS player only"}));
    Frames(1);
    // The early event is dropped for good: the back end now exists, but nothing was queued for it.
    EXPECT_TRUE(NativeClassBridge::Recorder().CallsNamed("logEvent").empty());
}

} // namespace
