/*
 * Checks how AdProvider::Create turns a key into a provider and what the first IronSource provider
 * does to the SDK. A key leads through the registry to a type name, and the type name to a
 * creating function, which may be absent; an empty or unknown key goes to a fallback search
 * instead. IronSource providers share one instance, which does the SDK set-up once. The registered
 * types and that shared instance are static and outlast a single provider, so tests that change
 * them must put them back or forget them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/NullAdProvider.h"
#include "AdsFixture.h"
#include "framework/core/AppInfo.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/log/Log.h"

namespace AdsTest {
namespace {

using Ostrel::Exceptions::ArgumentException;
using Ostrel::Exceptions::InvalidCastException;
using Ostrel::Exceptions::NotImplementedException;
using Ostrel::Exceptions::NotSupportedException;

// These strings serve twice: they are what ToString returns for a created provider and the names
// under which the creating functions are registered and unregistered.
constexpr const char* kIronSource = "Ostrel.Ads.AdProvider+IronSourceAdProvider";
constexpr const char* kNull = "Ostrel.Ads.AdProvider+NullAdProvider";

class CreateTest : public AdsFixture {};

struct KeyCase {
    std::string key;
    std::optional<std::string> typeName; // none: creation fails with the message
    // Compared only when typeName is empty, so the cases that succeed leave it blank.
    std::string message;
};

// Lookup ignores case, but the error quotes the key as the caller wrote it: "AdMob" finds the
// entry admob and fails with "AdMob" in the text. The keys admob and spotx are listed without a
// creating function, so they fail, whereas "" and "foo" are not listed at all and fall back to
// IronSource.
TEST_F(CreateTest, KeysChooseTheirProviderOrFailWithTheCallersSpelling) {
    const std::vector<KeyCase> cases{
        {"ironsource", kIronSource, ""},
        {"IronSource", kIronSource, ""},
        {"IRONSOURCE", kIronSource, ""},
        {"null", kNull, ""},
        {"Null", kNull, ""},
        {"", kIronSource, ""},
        {"foo", kIronSource, ""},
        {"admob", std::nullopt, "Unable to initialize admob ad provider. Plugin is probably not installed"},
        {"AdMob", std::nullopt, "Unable to initialize AdMob ad provider. Plugin is probably not installed"},
        {"spotx", std::nullopt, "Unable to initialize spotx ad provider. Plugin is probably not installed"},
        {"SpotX", std::nullopt, "Unable to initialize SpotX ad provider. Plugin is probably not installed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("key \"" + c.key + "\"");
        if (c.typeName) {
            auto provider = AdProvider::Create(config, c.key, nullptr);
            // ASSERT leaves the test on a null provider, which keeps the next line from
            // dereferencing it.
            ASSERT_NE(provider, nullptr);
            EXPECT_EQ(provider->ToString(), *c.typeName);
        } else {
            try {
                AdProvider::Create(config, c.key, nullptr);
                // Reached only if Create returns. An exception of another type passes the handler
                // below and fails the test through the framework.
                ADD_FAILURE() << "no error";
            } catch (const NotSupportedException& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}

TEST_F(CreateTest, TheRegistryListsItsFourKeysInOrder) {
    // Copied into a vector so that the comparison covers the order as well as the content. The
    // order matters to the fallback: admob comes first but cannot be created, so ironsource is
    // taken ahead of null.
    std::vector<std::pair<std::string, std::string>> entries(AdProvider::providers().begin(),
                                                             AdProvider::providers().end());
    const std::vector<std::pair<std::string, std::string>> expected{
        {"admob", "Ostrel.Ads.AdProvider+AdMob"},
        {"ironsource", kIronSource},
        {"null", kNull},
        {"spotx", "Ostrel.Ads.AdProvider+SpotXAdProvider"},
    };
    EXPECT_EQ(entries, expected);
}

// The fallback walks the registry in order and takes the first provider present in the build.
TEST_F(CreateTest, FallbackTakesTheFirstPresentProviderAndFailsWhenNoneIs) {
    // The registered types are static and would stay changed for later tests. A destructor puts
    // them back even when an exception leaves the test early.
    struct Restore {
        ~Restore() {
            AdProvider::RegisterProviderType(kIronSource, [](const Ostrel::Core::Config& c, AdProvider::InitOptionsPtr o)
                                                              -> std::unique_ptr<AdProvider> {
                return std::make_unique<AdProvider::IronSourceAdProvider>(c, std::move(o));
            });
            AdProvider::RegisterProviderType(kNull, [](const Ostrel::Core::Config& c, AdProvider::InitOptionsPtr o)
                                                        -> std::unique_ptr<AdProvider> {
                return std::make_unique<AdProvider::NullAdProvider>(c, std::move(o));
            });
        }
    } restore;

    AdProvider::UnregisterProviderType(kIronSource);
    // The walk passes admob, which has no creating function, and ironsource, just removed, and
    // stops at null.
    EXPECT_EQ(AdProvider::Create(config, "", nullptr)->ToString(), kNull);
    EXPECT_EQ(AdProvider::Create(config, "unknown", nullptr)->ToString(), kNull);
    // A key that is listed gets no fallback: with its type gone it fails, although the null
    // provider could still be created.
    EXPECT_THROW(AdProvider::Create(config, "ironsource", nullptr), NotSupportedException);

    // Now none of the four entries can be created, so the walk runs off the end and reports a
    // different exception type from the one for a listed key.
    AdProvider::UnregisterProviderType(kNull);
    for (std::string key : {"", "foo"}) {
        try {
            AdProvider::Create(config, key, nullptr);
            ADD_FAILURE() << "no error for \"" << key << "\"";
        } catch (const NotImplementedException& e) {
            // The key is appended as given, so for "" the message ends right after the colon and
            // space.
            EXPECT_EQ(std::string(e.what()), "AdProvider - Failed to detect appropriate adaptor: " + key);
        }
    }
    EXPECT_EQ(sdk->Calls().size(), 0u); // nothing reached the SDK
}

TEST_F(CreateTest, ProvidersAnswerWhatTheySupportAndRefuseTheRest) {
    auto iron = MakeProvider();
    auto none = AdProvider::Create(config, "null", nullptr);
    EXPECT_TRUE(iron->SupportsInterstitials());
    EXPECT_TRUE(iron->SupportsRewardedVideos());
    EXPECT_FALSE(iron->SupportsBannerAds());
    EXPECT_FALSE(none->SupportsInterstitials());
    EXPECT_FALSE(none->SupportsRewardedVideos());
    EXPECT_FALSE(none->SupportsBannerAds());

    // The call is a template parameter because each lambda passed in has its own type. Both the
    // exception type and the full text are checked.
    auto expectRefusal = [](auto call, const std::string& message) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << message;
        } catch (const NotSupportedException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    };
    using Ostrel::Ads::AdPosition;
    // Both forms of CreateBannerView, with and without a size, must refuse with the same text.
    expectRefusal([&] { iron->CreateBannerView("top", 320, 50, AdPosition::Top, std::nullopt); },
                  "Ostrel IronSource provider does not support banner views.");
    expectRefusal([&] { iron->CreateBannerView("top", AdPosition::Bottom, std::nullopt); },
                  "Ostrel IronSource provider does not support banner views.");
    expectRefusal([&] { none->CreateBannerView("top", AdPosition::Center, std::nullopt); },
                  "NullAdProvider does not support banner views.");
    // An unsupported load throws at the call itself; it does not come back as a failed result.
    expectRefusal([&] { none->LoadInterstitial(std::make_shared<InterstitialLoadRequest>("p")); },
                  "NullAdProvider does not support interstitials.");
    expectRefusal([&] { none->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p")); },
                  "NullAdProvider does not support rewarded videos.");
    expectRefusal([&] { none->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p"), std::map<std::string, std::string>{}); },
                  "NullAdProvider does not support rewarded videos.");
}

TEST_F(CreateTest, SetUpTalksToTheSdkInOrderAndRegistersEachHandlerOnce) {
    auto provider = MakeProvider();
    // The whole call list is compared, so a missing, extra or reordered call fails: Init,
    // AttachReceiver, fourteen Subscribe calls, then the two closing calls, eighteen in all. The
    // key passed to Init depends on the platform of the build.
    std::vector<Platform::Sdk::AdMediationCall> expected{{"Init", Ostrel::Core::AppInfo::IsAmazonPlatform() ? "amazon-key" : "android-key"},
                                                         {"AttachReceiver", ""}};
    for (const char* kind :
         {"InterstitialAdReady", "InterstitialAdLoadFailed", "InterstitialAdOpened", "InterstitialAdClicked",
          "InterstitialAdShowSucceeded", "InterstitialAdShowFailed", "InterstitialAdClosed", "RewardedVideoAdOpened",
          "RewardedVideoAdClosed", "RewardedVideoAdAvailable", "RewardedVideoAdUnavailable",
          "RewardedVideoAdShowFailed", "RewardedVideoAdRewarded", "RewardedVideoAdClicked"})
        expected.push_back({"Subscribe", kind});
    expected.push_back({"ShouldTrackNetworkState", "true"});
    expected.push_back({"GetAdvertiserId", ""});
    EXPECT_EQ(sdk->Calls(), expected);

    // Later providers share the first set-up and pass their arguments to nobody.
    auto options = std::make_shared<AdProvider::IronSourceInitOptions>();
    options->AppId = "another-key";
    auto second = AdProvider::Create(config, "ironsource", options);
    // The shared instance is a member of the concrete class, so the base pointer has to be cast
    // before it can be read.
    auto* iron = dynamic_cast<AdProvider::IronSourceAdProvider*>(second.get());
    ASSERT_NE(iron, nullptr);
    EXPECT_EQ(iron->sharedAdProvider, SharedProvider());
    EXPECT_EQ(sdk->ArgumentsOf("Init").size(), 1u);
    EXPECT_EQ(sdk->HandlerCount(Kind::RewardedVideoAdRewarded), 1);
}

TEST_F(CreateTest, GivenOptionsSupplyTheKeyAndOtherOptionsAreRefused) {
    struct OtherOptions : AdProvider::InitOptions {};
    // Options of a foreign type are rejected before the shared instance exists, so the valid
    // options below still get to perform the first set-up.
    EXPECT_THROW(AdProvider::Create(config, "ironsource", std::make_shared<OtherOptions>()), InvalidCastException);
    EXPECT_EQ(SharedProvider(), nullptr);

    auto options = std::make_shared<AdProvider::IronSourceInitOptions>();
    options->AppId = "given-key";
    options->UniqueUserId = "device-1234";
    // The returned provider is dropped at once. The shared instance lives on without it, which is
    // why its options can still be read below.
    AdProvider::Create(config, "ironsource", options);
    EXPECT_EQ(sdk->ArgumentsOf("Init"), std::vector<std::string>{"given-key"});
    EXPECT_EQ(SharedProvider()->Options().UniqueUserId, "device-1234");
}

// The key is checked first, so a failed creation leaves nothing registered and a retry does
// not register the handlers a second time.
TEST_F(CreateTest, AnEmptyAppKeyFailsBeforeAnythingIsSetUp) {
    // Both keys are cleared because the platform decides which one is used.
    config.Android.IronSourceID.clear();
    config.Amazon.IronSourceID.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            MakeProvider();
            ADD_FAILURE() << "no error";
        } catch (const ArgumentException& e) {
            EXPECT_EQ(std::string(e.what()), "Must specify appId for IronSource.");
        }
    }
    EXPECT_EQ(sdk->Calls().size(), 0u);
    EXPECT_EQ(SharedProvider(), nullptr);
    // The game object for the SDK's events must not be left behind by a failed attempt either.
    EXPECT_EQ(engine.FindByName("IronSourceEvents"), nullptr);

    config.Android.IronSourceID = config.Amazon.IronSourceID = "key";
    MakeProvider();
    EXPECT_EQ(sdk->ArgumentsOf("Init").size(), 1u);
    // Walks the notice kinds by number, which relies on them running from 0 without gaps and on
    // RewardedVideoAdClicked being the last. A kind added after it would go unchecked.
    for (int kind = 0; kind <= static_cast<int>(Kind::RewardedVideoAdClicked); ++kind)
        EXPECT_EQ(sdk->HandlerCount(static_cast<Kind>(kind)), 1) << ToString(static_cast<Kind>(kind));
}

struct AdvertisingIdCase {
    const char* name;
    bool production;
    std::string id;
    std::optional<std::string> line; // none: no advertising id line at all
};

// Only the last four characters may show: the long id ends in d907 and is logged as ****d907. An
// id of four characters, such as abcd, would be given away whole, so it shows just the asterisks,
// and an empty one reads (none).
TEST_F(CreateTest, TheAdvertisingIdIsLoggedOnlyShortenedAndNeverInProduction) {
    const std::vector<AdvertisingIdCase> cases{
        {"development", false, "5d2b8e0c-7a41-4c9f-b3e6-0f18a2c4d907", "[IRONSOURCE] Advertising ID: ****d907"},
        {"short id", false, "abcd", "[IRONSOURCE] Advertising ID: ****"},
        {"no id", false, "", "[IRONSOURCE] Advertising ID: (none)"},
        {"production", true, "5d2b8e0c-7a41-4c9f-b3e6-0f18a2c4d907", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id is logged during the shared set-up. Without forgetting the instance, the cases
        // after the first would skip that set-up and log nothing.
        Shared::ForgetSharedInstanceForTests();
        auto s = sdk->Script();
        s.advertisingId = c.id;
        sdk->SetScript(s);
        config.IsProductionEnvironment = c.production;
        // Must exist before MakeProvider, since the line is written while the provider is being
        // created.
        Platform::Log::Capture capture;
        MakeProvider();
        EXPECT_EQ(capture.Contains("Advertising ID"), c.line.has_value());
        if (c.line) EXPECT_TRUE(capture.Contains(*c.line));
        // The opening eight characters, 5d2b8e0c in the long id, must appear nowhere in the log,
        // in development as well as in production.
        if (c.id.size() > 4) EXPECT_FALSE(capture.Contains(c.id.substr(0, 8)));
    }
}

// Two providers share one instance, so a pause and a resume give two SDK calls, not four.
TEST_F(CreateTest, PauseAndResumeReachTheSdkOnce) {
    MakeProvider();
    MakeProvider();
    root->OnPlatformPause(true);
    root->OnPlatformPause(false);
    EXPECT_EQ(sdk->ArgumentsOf("OnApplicationPause"), (std::vector<std::string>{"true", "false"}));
}

} // namespace
} // namespace AdsTest
