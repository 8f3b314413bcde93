// Making the application object: what it owns, the build's settings, the back key and quit.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/AccountBalanceHelper.h"
#include "app/AppLinks.h"
#include "events/app/CacheClearEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "server/socket/SocketIoManager.h"

namespace AppTests {
namespace {

using Morrowgate::KestroCasino::AdvertProviderHandle;
using Morrowgate::KestroCasino::AppProviderFactories;
using Morrowgate::KestroCasino::MarketingProviderHandle;

// Stands in for a real provider where a test needs just a non-null handle.
class FakeAdProvider : public AdvertProviderHandle {
public:
    std::string Name() const override { return "fake"; }
};

// Keeps the listener it is given, so a test can fire the message notice by hand and later see
// whether the application object has detached it.
class FakeMarketing : public MarketingProviderHandle {
public:
    Listener listener;
    std::string Name() const override { return "fake"; }
    void SetMessageDisplayedListener(Listener l) override { listener = std::move(l); }
};

// Registers recording provider makers for one test.
struct RecordingFactories {
    // Both makers append here, so the list shows which provider keys were asked for and in which
    // order.
    std::vector<std::string> keys;
    // Shared with the application object. The test's own reference keeps the fake alive after
    // quit, when the object has released its providers.
    std::shared_ptr<FakeMarketing> marketing = std::make_shared<FakeMarketing>();
    // The makers capture this, so the instance must be declared before MakeApp() and must outlive
    // the use of the makers.
    RecordingFactories() {
        AppProviderFactories f;
        f.makeAdProvider = [this](const Ostrel::Core::Config&, const std::string& key) {
            keys.push_back("ad " + key);
            return std::make_shared<FakeAdProvider>();
        };
        f.makeMarketingProvider = [this](const Ostrel::Core::Config&, const std::string& key) {
            keys.push_back("marketing " + key);
            return marketing;
        };
        AppProviderFactories::Set(std::move(f));
    }
    // Puts an empty set back, so the captured pointer does not outlive this object and later tests
    // start without makers.
    ~RecordingFactories() { AppProviderFactories::Set({}); }
};

// The object is not made in SetUp here, because some tests must register provider makers before
// the start.
class AppCreationTest : public AppFixture {};

TEST_F(AppCreationTest, InitializeMakesOnePersistentApplicationObjectWithWhatItOwns) {
    RecordingFactories factories;
    MakeApp();
    // A second call while the object exists must do nothing: the counts below find one App, and
    // the provider keys list each maker once.
    App::Initialize();
    EXPECT_EQ(engine.FindAll<App>().size(), 1u);
    EXPECT_EQ(app->Object().Name(), "Application");
    EXPECT_TRUE(App::IsInitialized());
    ASSERT_NE(app->connectionHelper(), nullptr);
    EXPECT_EQ(&app->connectionHelper()->Object(), &app->Object());
    // The object hands out its connection helper's socket manager, so both must be the same
    // instance and not two connections.
    EXPECT_EQ(app->SocketIo(), app->connectionHelper()->SocketIo());
    EXPECT_NE(app->SocketIo(), nullptr);
    ASSERT_NE(app->accountBalanceHelper(), nullptr);
    EXPECT_NE(app->GameService(), nullptr);
    EXPECT_EQ(factories.keys, (std::vector<std::string>{"ad ironsource", "marketing leanplum"}));
    EXPECT_NE(app->AdProvider(), nullptr);
    EXPECT_TRUE(Platform::Device::IsScreenKeptAwake());
    EXPECT_EQ(app->BuildVersion(), kBuildNumber);
    EXPECT_EQ(app->CasinoConfig(), nullptr);
    EXPECT_EQ(app->SessionTimeoutThreshold(), 0);

    // The object survives a scene load.
    engine.RegisterScene(5, "Other", [] {});
    engine.LoadScene(5);
    // A frame has to run for the scene change to take effect before the instance is compared.
    Frames(1);
    EXPECT_EQ(App::Instance(), app);

    // The marketing provider's message notice becomes IAM_SHOWING.
    ASSERT_TRUE(factories.marketing->listener);
    // Plays the provider's part; the object should turn the call into its own event.
    factories.marketing->listener();
    EXPECT_EQ(Count("IAM_SHOWING"), 1);
}

TEST_F(AppCreationTest, WithoutProviderMakersTheAppStillStartsAndSaysSo) {
    MakeApp();
    EXPECT_EQ(app->AdProvider(), nullptr);
    EXPECT_EQ(app->MarketingProvider(), nullptr);
    // Missing makers are allowed: the start goes on with null providers and leaves a warning in
    // the log.
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "no advert provider"));
}

TEST_F(AppCreationTest, QuitReleasesTheClientAndProvidersAndDetachesTheMessageNotice) {
    RecordingFactories factories;
    MakeApp();
    engine.Quit();
    // The object is still there after Quit() and can be asked; what it has let go of is the client
    // and the providers.
    EXPECT_EQ(app->GameService(), nullptr);
    EXPECT_EQ(app->AdProvider(), nullptr);
    // An attached listener would still call into the application object from a provider that
    // others hold.
    EXPECT_FALSE(factories.marketing->listener);
}

TEST_F(AppCreationTest, TheBackKeyQuitsTheAppOnTheNextFrame) {
    MakeApp();
    Frames(2);
    // Idle frames must not ask for a quit, so the request seen below can come only from the back
    // key.
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_TRUE(Platform::UI::Input::PressBack());
    // The key press is noticed during a frame, so the quit request is checked after one has run.
    Frames(1);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(AppCreationTest, TheListenersGoWithTheObject) {
    MakeApp();
    app->Object().Destroy();
    Frames(1);
    // TearDown destroys the object through this pointer when it is set, so it has to be cleared
    // once the test has destroyed the object itself.
    app = nullptr;
    EXPECT_EQ(App::Instance(), nullptr);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearEvent("manual"));
    // A listener left behind would have run the cache clear and posted this event.
    EXPECT_EQ(Count("INITIAL_MACHINE_ICONS_LOADED false"), 0);
}

// The build's key for the cached user id: a missing or malformed one stops the start with one
// error that names the setting and never the value.
struct KeyCase {
    const char* name;
    const char* key;
};

class AppBuildKeyTest : public AppFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(AppBuildKeyTest, ABadKeyStopsTheStartBeforeAnythingIsMade) {
    // Overrides the key setting for the length of this test, on top of the valid settings the
    // fixture provides.
    TestSupport::ScopedEnv key(Morrowgate::KestroCasino::AppBuildSettings::CACHED_USER_ID_KEY_SETTING, GetParam().key);
    try {
        App::Initialize();
        // FAIL returns from the test at once, so a start that wrongly succeeds is reported here.
        FAIL() << "no error";
    } catch (const Ostrel::Exceptions::InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("KESTRO_CACHED_USER_ID_KEY"), std::string::npos);
        // The guard is needed twice over: a null key cannot be searched for, and an empty one is
        // found at position 0 of any text, which would fail the check.
        if (GetParam().key && *GetParam().key) EXPECT_EQ(std::string(e.what()).find(GetParam().key), std::string::npos);
    }
    EXPECT_EQ(App::Instance(), nullptr);
    // The key is checked before the game object is created, so a failed start leaves nothing
    // half-made in the scene.
    EXPECT_EQ(engine.FindByName("Application"), nullptr);
}

// "sixteen_bytes" is well-formed Base64, unlike "not_base64", so it is the length of the key that
// gets it refused.
INSTANTIATE_TEST_SUITE_P(Keys, AppBuildKeyTest,
                         ::testing::Values(KeyCase{"missing", nullptr}, KeyCase{"empty", ""},
                                           KeyCase{"not_base64", "not*base64"},
                                           KeyCase{"sixteen_bytes", "AAECAwQFBgcICQoLDA0ODw=="}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored-settings key of the cached user id follows the configured social-network app id.
struct EnvironmentCase {
    const char* name;
    const char* configured;
    const char* qa;
    const char* dev;
    const char* expected;
};

class AppEnvironmentKeyTest : public AppFixture, public ::testing::WithParamInterface<EnvironmentCase> {
protected:
    // Set in the constructor because AppFixture::SetUp copies it into the configuration; a change
    // in the test body would come too late.
    AppEnvironmentKeyTest() { socialAppId = GetParam().configured; }
};

TEST_P(AppEnvironmentKeyTest, TheCachedUserIdKeyIsChosenFromTheSocialAppId) {
    // Must be in place before MakeApp(), as the object is made with the environment ids set here.
    TestSupport::AppSettingsEnv settings(TestSupport::kTestCachedUserIdKey, GetParam().qa, GetParam().dev);
    MakeApp();
    EXPECT_EQ(app->CachedUserIdKey(), GetParam().expected);
}

// For "dev", the configured 222 differs from the QA id 111 but equals the DEV id, giving
// CachedUserIdDEV. An id that matches neither, or finds no environment ids set, falls back to the
// PROD key.
INSTANTIATE_TEST_SUITE_P(
    Environments, AppEnvironmentKeyTest,
    ::testing::Values(EnvironmentCase{"qa", "111", "111", "222", "CachedUserIdQA"},
                      EnvironmentCase{"dev", "222", "111", "222", "CachedUserIdDEV"},
                      EnvironmentCase{"other", "333", "111", "222", "CachedUserIdPROD"},
                      EnvironmentCase{"no_environments_set", "111", nullptr, nullptr, "CachedUserIdPROD"},
                      EnvironmentCase{"no_app_id_matches_no_empty_setting", "", "", "", "CachedUserIdPROD"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace AppTests
