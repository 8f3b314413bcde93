/*
 * Feeds configuration groups through a scripted HTTP answer and checks every typed value that
 * comes out. FixtureGroups reads the groups from disk, ServerStyle reshapes them into the server's
 * form, and Load queues that as the answer and fetches it, after which a CasinoConfig can be built
 * from the service. The simulated device decides which store's values are expected, so it has to
 * be chosen before the config is built. SetUp and TearDown bracket this by replacing and then
 * restoring process-wide state: the current device, AppInfo's cached answers and the default log
 * sink.
 */
#include "ConfigFixture.h"

#include <fstream>
#include <stdexcept>

#include "app/config/ConfigErrorDialog.h"
#include "framework/core/AppInfo.h"

namespace ConfigTests {

// Takes the text from the dialog's own function, so a rewording there changes the expected text
// along with the shown one. Tests using it check which name is reported, not the wording.
std::string BodyNaming(const std::string& name) { return ConfigErrorDialog::BodyFor(name); }

// The file is parsed on the first call and the same object is returned from then on. If the file
// is absent or isn't valid JSON the lambda throws, the static stays uninitialised, and the next
// call tries again. The ordered type keeps the groups and keys in file order.
const nlohmann::ordered_json& FixtureGroups() {
    static const nlohmann::ordered_json groups = [] {
        std::ifstream file(std::string(KESTRO_TEST_PEER_DIR) + "/data/config-groups.json");
        if (!file) throw std::runtime_error("config-groups.json not found");
        return nlohmann::ordered_json::parse(file);
    }();
    return groups;
}

// Turns each group into an object with a running id and each key into its own key/value object.
// For example {"a": {"k": "1"}} becomes [{"_id": "group1", "name": "a", "data": [{"key": "k",
// "value": "1"}]}]. Both lists are arrays, so they keep the order of the input; an empty input
// gives an empty array, and an empty group gives an empty data list.
nlohmann::json ServerStyle(const nlohmann::ordered_json& groups) {
    nlohmann::json list = nlohmann::json::array();
    int id = 0;
    for (const auto& [name, pairs] : groups.items()) {
        nlohmann::json data = nlohmann::json::array();
        for (const auto& [key, value] : pairs.items()) data.push_back({{"key", key}, {"value", value}});
        // The id is incremented before use, so numbering starts at group1.
        list.push_back({{"_id", "group" + std::to_string(++id)}, {"name", name}, {"data", data}});
    }
    return list;
}

// The fake client is handed over before the root starts, so no request of the root can precede it.
// Each test begins as a Google Play device unless it calls Device itself.
void ConfigFixture::SetUp() {
    Platform::Log::SetDefaultSinkEnabled(false);
    UseHttpClient(http);
    StartRoot("http://hub.test");
    Device(Store::GooglePlay);
}

// Puts back the device saved when the fixture was constructed, then drops AppInfo's cached
// answers; without the second step, a later test could still get answers worked out for this
// test's device.
void ConfigFixture::TearDown() {
    Platform::DeviceInfo::SetCurrent(saved_);
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    Platform::Log::SetDefaultSinkEnabled(true);
    GameServiceFixture::TearDown();
}

void ConfigFixture::Device(Store store) {
    // Starts from a copy of the saved device rather than the current one, so repeated calls don't
    // pile up changes and only the manufacturer differs from the real device.
    auto info = saved_;
    info.manufacturer = store == Store::Amazon ? "Amazon" : "samsung";
    Platform::DeviceInfo::SetCurrent(info);
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
}

// The answer is queued before the fetch because the client is created in Immediate mode. The wait
// ends on success or on a non-empty failure text; an empty failure text would run into the limit
// and be reported as "no answer". A failed ASSERT returns from Load only, so the calling test
// carries on.
void ConfigFixture::Load(const nlohmann::json& serverGroups) {
    http->QueueAnswer(Platform::Net::HttpVerb::Get, "/config/group/all", 200, serverGroups.dump());
    bool loaded = false;
    std::string failure;
    service.Config->FetchConfigGroups([&] { loaded = true; }, [&](const std::string& text) { failure = text; });
    ASSERT_TRUE(RunUntil([&] { return loaded || !failure.empty(); })) << "no answer";
    ASSERT_TRUE(loaded) << failure;
}

// Each group is asserted present before it is dereferenced, and a missing one returns at once,
// leaving the later groups unchecked. A wrong field is only an EXPECT, so the remaining fields are
// still compared. Where the stores differ, the expected value is picked by the amazon flag.
void ExpectFixtureValues(const CasinoConfig& config, Store store) {
    const bool amazon = store == Store::Amazon;
    ASSERT_TRUE(config.interstitials);
    EXPECT_EQ(config.interstitials->DaysSinceInstall, amazon ? 4 : 2);
    EXPECT_DOUBLE_EQ(config.interstitials->PurchaseThreshold, amazon ? 9.5 : 19.99);
    EXPECT_EQ(config.interstitials->MinSessionTimeSeconds, amazon ? 300 : 120);
    EXPECT_TRUE(config.interstitials->Enabled);
    EXPECT_EQ(config.interstitials->Cadence, amazon ? 3 : -1);

    ASSERT_TRUE(config.RVA);
    EXPECT_EQ(config.RVA->MaxAdsPerSession, 3);
    EXPECT_EQ(config.RVA->MaxAdsPerDay, 10);
    EXPECT_EQ(config.RVA->Amount, 2500);
    EXPECT_EQ(config.RVA->Enabled, !amazon);

    ASSERT_TRUE(config.vault);
    EXPECT_DOUBLE_EQ(config.vault->LowThresholdValue, 0.25);
    EXPECT_TRUE(config.vault->LowThresholdEnabled);

    ASSERT_TRUE(config.cache);
    EXPECT_EQ(config.cache->MinVersion, amazon ? 118 : 120);
    EXPECT_EQ(config.cache->NewSessionThreshold, 1800);
    EXPECT_EQ(config.cache->LastCacheClearInt, amazon ? 2 : 7);
    EXPECT_EQ(config.cache->AssetBundleCacheClearInt, 0);
    EXPECT_EQ(config.cache->ConsDayResetLocaltime, "04:00:00");
    EXPECT_EQ(config.cache->CopyrightYearText, "© 2026 Morrowgate Games");
    EXPECT_TRUE(config.cache->IsAlphanumericFlag);
    EXPECT_EQ(config.cache->FTUEAssetBundleVersion, "3");
    EXPECT_EQ(config.cache->AssetBundleVersion, "1.4.2");

    ASSERT_TRUE(config.tutorial_levels);
    EXPECT_EQ(config.tutorial_levels->SecondaryBonusUnlock, 4);
    EXPECT_EQ(config.tutorial_levels->WheelUnlock, 6);
    EXPECT_TRUE(config.tutorial_levels->PlayScriptedFtue);

    ASSERT_TRUE(config.machine_config);
    // The blocked machines are expected in lower case without spaces, while the default machine
    // names below keep both.
    EXPECT_EQ(config.machine_config->BlockMachines, (std::vector<std::string>{"luckyreels", "goldrush"}));
    EXPECT_EQ(config.machine_config->BlockDuration, 0);
    EXPECT_EQ(config.machine_config->DailyChallengeDefaultMachineAny, "Lucky Reels");
    EXPECT_EQ(config.machine_config->DailyChallengeDefaultMachineKestro, "Kestro Royale");
    EXPECT_EQ(config.machine_config->DailyChallengeDefaultMachineSlot, "Gold Rush");
    EXPECT_EQ(config.machine_config->TopbarFreeSpinMessage, "FREE SPINS");

    ASSERT_TRUE(config.right_bar_order);
    EXPECT_EQ(config.right_bar_order->PiggyBank, 1);
    EXPECT_EQ(config.right_bar_order->DailyChallenge, 2);
    EXPECT_EQ(config.right_bar_order->LoyaltyRewards, 3);
    EXPECT_EQ(config.right_bar_order->Leaderboard, 4);
    EXPECT_TRUE(config.right_bar_order->enabled);

    ASSERT_TRUE(config.themes);
    EXPECT_TRUE(config.themes->themeEnabled);
    EXPECT_EQ(config.themes->themeName, "winter");

    ASSERT_TRUE(config.leanplumAPI);
    const auto& marketing = *config.leanplumAPI;
    EXPECT_EQ(marketing.appId, "app_sim_0001");
    EXPECT_EQ(marketing.clientKey, "sim-client-key-0001");
    EXPECT_EQ(marketing.apiVersion, "1.0.6");
    EXPECT_EQ(marketing.url, "https://marketing.example.test/api");
    // Copied into a vector so that order counts in the comparison. The tiers run from bronze to
    // diamond, which isn't alphabetical, so a sorted container would fail here.
    std::vector<std::pair<std::string, std::string>> tiers(marketing.messageIdDictionary.begin(),
                                                           marketing.messageIdDictionary.end());
    EXPECT_EQ(tiers, (std::vector<std::pair<std::string, std::string>>{{"bronze", "m-bronze"},
                                                                       {"silver", "m-silver"},
                                                                       {"gold", "m-gold"},
                                                                       {"platinum", "m-plat"},
                                                                       {"diamond", "m-diamond"}}));

    ASSERT_TRUE(config.vipRewards);
    const auto& vip = *config.vipRewards;
    EXPECT_EQ(vip.welcomeCampaignID, "vip-welcome");
    EXPECT_EQ(vip.welcomeBonus, "250000");
    EXPECT_EQ(vip.topText, "Welcome to VIP");
    EXPECT_EQ(vip.dailySpinText, "Extra daily spin");
    // The first text holds a backslash followed by the letter n, two characters and not a line
    // break. The eighth slot is expected to be empty.
    EXPECT_EQ(vip.bottomText, (std::array<std::string, 8>{"Earn points with every spin.\\nClimb the tiers.",
                                                          "Your welcome gift", "Bronze perks", "Silver perks",
                                                          "Gold perks", "Platinum perks", "Diamond perks", ""}));

    ASSERT_TRUE(config.eventLeaderboard);
    EXPECT_TRUE(config.eventLeaderboard->enabled);
    EXPECT_TRUE(config.eventLeaderboard->eventEnabled);
    EXPECT_EQ(config.eventLeaderboard->eventLabelRankType, "total");

    ASSERT_TRUE(config.tosPp);
    EXPECT_EQ(config.tosPp->Title, "Terms Updated");
    EXPECT_EQ(config.tosPp->Version, 3);
    EXPECT_EQ(config.tosPp->TosUrl, "https://legal.example.test/terms");
    EXPECT_EQ(config.tosPp->PpUrl, "https://legal.example.test/privacy");
    EXPECT_EQ(config.tosPp->ConfirmTitle, "Are you sure?");
    EXPECT_EQ(config.tosPp->ConfirmMessage, "You must accept to play.");
    EXPECT_EQ(config.tosPp->MainMessage, "Please review our updated terms.");

    ASSERT_TRUE(config.urlLinks);
    const auto& links = *config.urlLinks;
    EXPECT_EQ(links.TermsOfServiceUrl, "https://legal.example.test/terms");
    EXPECT_EQ(links.PrivacyPolicyUrl, "https://legal.example.test/privacy");
    EXPECT_EQ(links.ResponsiblePlayUrl, "https://legal.example.test/responsible");
    EXPECT_EQ(links.SelfExclusionUrl, "https://legal.example.test/exclusion");
    EXPECT_EQ(links.SupportUrl, "https://support.example.test/");
    EXPECT_EQ(links.TwitterUrl, "https://social.example.test/twitter");
    EXPECT_EQ(links.FacebookUrl, "https://social.example.test/facebook");
    EXPECT_EQ(links.InstagramUrl, "https://social.example.test/instagram");
    EXPECT_EQ(links.DeleteAccountUrl, "https://support.example.test/delete");

    ASSERT_TRUE(config.leapConfig);
    EXPECT_DOUBLE_EQ(config.leapConfig->SettleBetDelay, 1.5);

    ASSERT_TRUE(config.levelUpConfig);
    EXPECT_DOUBLE_EQ(config.levelUpConfig->ChipDialogDismissTimerMS, 4000.0);
    EXPECT_DOUBLE_EQ(config.levelUpConfig->GameDialogDismissTimerMS, 6500.5);

    ASSERT_TRUE(config.contentAssetQuality);
    EXPECT_EQ(config.contentAssetQuality->androidMinMemory, 3);
    EXPECT_EQ(config.contentAssetQuality->iosMinVersion, 11);
    EXPECT_EQ(config.contentAssetQuality->ipadMinVersion, 8);
    EXPECT_EQ(config.contentAssetQuality->amazonQuality, "HIGH");
    EXPECT_EQ(config.contentAssetQuality->webglQuality, "medium");

    ASSERT_TRUE(config.playNGoContext);
    EXPECT_EQ(config.playNGoContext->levels, (std::vector<std::string>{"10", "20", "50"}));
    EXPECT_EQ(config.playNGoContext->defaultContext, "ctx_default");
    EXPECT_EQ(config.playNGoContext->values, (std::vector<std::string>{"ctx_a", "ctx_b", "ctx_c"}));

    ASSERT_TRUE(config.accountDeletionConfig);
    EXPECT_TRUE(config.accountDeletionConfig->iOSAccountDeletionEnabled);
    EXPECT_TRUE(config.accountDeletionConfig->androidAccountDeletionEnabled);
    EXPECT_TRUE(config.accountDeletionConfig->amazonAccountDeletionEnabled);
    EXPECT_TRUE(config.accountDeletionConfig->facebookAccountDeletionEnabled);
}

} // namespace ConfigTests
