// CasinoConfig built from fetched groups: every group and field from the full fixture, a group
// or a key missing, the store prefix, and the configuration error dialogs asked for.
#include <gtest/gtest.h>

#include "ConfigFixture.h"

namespace ConfigTests {
namespace {

using Group = ConfigGroupBase;

// Each group of a built configuration by server name, null when empty.
const Group* GroupNamed(const CasinoConfig& c, const std::string& name) {
    // The pointer leads into the configuration itself, so it is valid only while that object lives
    // and its field keeps its value.
    auto of = [](const auto& field) -> const Group* { return field ? &*field : nullptr; };
    const std::pair<const char*, const Group*> all[] = {
        {"mobile_interstitials", of(c.interstitials)}, {"mobile_RVA", of(c.RVA)},
        {"vault", of(c.vault)},                        {"cache_setup", of(c.cache)},
        {"tutorial_levels", of(c.tutorial_levels)},    {"machine_config", of(c.machine_config)},
        {"right_bar_order", of(c.right_bar_order)},    {"themes", of(c.themes)},
        {"leanplum_api", of(c.leanplumAPI)},           {"vip_rewards", of(c.vipRewards)},
        {"leaderboard_event", of(c.eventLeaderboard)}, {"tos_pp", of(c.tosPp)},
        {"url_links", of(c.urlLinks)},                 {"leap_games", of(c.leapConfig)},
        {"level_up", of(c.levelUpConfig)},             {"content_asset_quality", of(c.contentAssetQuality)},
        {"playngo_contexts", of(c.playNGoContext)},    {"account_deletion", of(c.accountDeletionConfig)},
    };
    for (const auto& [groupName, group] : all)
        if (name == groupName) return group;
    // Null also means an empty group, so an unknown name is made a failure here; otherwise a typo
    // would pass a test that expects a missing group.
    ADD_FAILURE() << "unknown group " << name;
    return nullptr;
}

// When one of these is present but invalid, it asks for a dialog naming itself. The other groups
// turn invalid silently, though a group missing altogether asks for its dialog whichever kind it
// is.
const std::vector<std::string> kReporting = {"url_links", "leap_games", "level_up", "content_asset_quality",
                                             "playngo_contexts", "account_deletion"};
bool Reports(const std::string& name) { return std::find(kReporting.begin(), kReporting.end(), name) != kReporting.end(); }

class CasinoConfigTest : public ConfigFixture {};

TEST_F(CasinoConfigTest, TheFullFixtureFillsEveryFieldOnAGooglePlayDevice) {
    EXPECT_EQ(ConfigGroupBase::GetOSPrefix(), "GP_");
    LoadFixture();
    CasinoConfig config = Build();
    EXPECT_EQ(config.ostrelConfig, service.Config.get());
    ExpectFixtureValues(config, Store::GooglePlay);
    // Walks the program's own list of groups, so an entry added there without a row in GroupNamed
    // fails this test.
    for (const auto& name : ConfigurationGroups::All()) {
        const Group* group = GroupNamed(config, name.get());
        ASSERT_NE(group, nullptr) << name.get().ToString();
        EXPECT_TRUE(group->configIsValid) << name.get().ToString();
        EXPECT_TRUE(group->IsConfigValidated()) << name.get().ToString();
        if (Reports(name.get()))
            EXPECT_EQ(group->GetGroupName(), &name.get()) << "a reporting group answers its own entry";
    }
    EXPECT_TRUE(dialogs.bodies.empty());
}

TEST_F(CasinoConfigTest, AnAmazonDeviceReadsTheAmazonKeysOfThePrefixedGroupsOnly) {
    // The store is chosen before the configuration is built, because the prefix decides which keys
    // the prefixed groups look up.
    Device(Store::Amazon);
    EXPECT_EQ(ConfigGroupBase::GetOSPrefix(), "AZ_");
    LoadFixture();
    CasinoConfig config = Build();
    ExpectFixtureValues(config, Store::Amazon);
    EXPECT_TRUE(dialogs.bodies.empty());
}

TEST_F(CasinoConfigTest, AGooglePlayOnlyKeyLeavesAnAmazonDeviceWithAnInvalidSilentGroup) {
    Device(Store::Amazon);
    auto groups = FixtureGroups();
    // Only the AZ_ keys go; their GP_ counterparts stay in the fixture. A fallback to the other
    // store's key would therefore show as Enabled true or a nonzero Cadence, while the unprefixed
    // keys must still be read.
    groups["mobile_RVA"].erase("AZ_Enabled");
    groups["mobile_interstitials"].erase("AZ_Cadence");
    Load(ServerStyle(groups));
    CasinoConfig config = Build();
    EXPECT_FALSE(config.RVA->configIsValid);
    EXPECT_FALSE(config.RVA->Enabled) << "GP_Enabled is not read on Amazon";
    EXPECT_EQ(config.RVA->MaxAdsPerSession, 3);
    EXPECT_FALSE(config.interstitials->configIsValid);
    EXPECT_EQ(config.interstitials->Cadence, 0);
    EXPECT_EQ(config.interstitials->DaysSinceInstall, 4);
    EXPECT_TRUE(dialogs.bodies.empty()) << "both groups are silent";
}

// Each key of one group removed in turn: only its field keeps the initial value, the group turns
// invalid, and only a reporting group asks for the dialog naming itself.
template <class G>
bool IsInitial(G& group, const typename ConfigKey<G>::Field& field) {
    // A field is described either by a function that returns the text or collection to fill, or by
    // a pointer to a member. The first counts as initial when empty, the second when it equals a
    // value-initialised object of its type, such as 0 or false.
    return std::visit(
        [&](auto target) {
            // This is true for a function pointer but false for a pointer to member, which is what
            // separates the two kinds. The test must be made at compile time, since neither
            // expression compiles for the other kind.
            if constexpr (std::is_pointer_v<decltype(target)>)
                return target(group).empty();
            else
                return group.*target == std::remove_reference_t<decltype(group.*target)>{};
        },
        field);
}

// Works from the key table of each group type, so a key added to a table is covered without a new
// test, provided the fixture holds a value for it.
class MissingKeyTest : public CasinoConfigTest {
protected:
    template <class G>
    void EachKey(const Ostrel::Core::ConfigGroupNames& entry, std::optional<G> CasinoConfig::*field) {
        const std::string name = entry.ToString();
        dialogs.bodies.clear();
        for (const auto& row : G::Keys()) {
            // Prefixed rows carry the bare name, so "Cadence" is removed as "GP_Cadence". The
            // prefix is fixed because these tests run on the default Google Play device.
            const std::string key = row.prefixed ? std::string("GP_") + row.key : std::string(row.key);
            SCOPED_TRACE(name + " without " + key);
            auto groups = FixtureGroups();
            // Exactly one key must go. If the fixture lacked it, erase would return 0 and the
            // round would prove nothing about removing it.
            ASSERT_EQ(groups[name].erase(key), 1u);
            Load(ServerStyle(groups));
            // Cleared again right before the build, so the bodies compared below come from this
            // round's build alone.
            dialogs.bodies.clear();
            CasinoConfig config = Build();
            ASSERT_TRUE(config.*field) << "a group missing a key is still there";
            // IsInitial takes a mutable reference, so it is given a copy and the configuration
            // stays as built for the checks on the other groups.
            G group = *(config.*field);
            EXPECT_FALSE(group.configIsValid);
            // Counts the fields still at their initial value. With the removed key's field known
            // to be one of them, a total of 1 means every other field was filled. This needs
            // fixture values that differ from the initial ones: a key whose fixture value is 0,
            // false or empty would raise the count to 2.
            int initial = 0;
            for (const auto& other : G::Keys()) initial += IsInitial(group, other.field) ? 1 : 0;
            EXPECT_TRUE(IsInitial(group, row.field)) << "its field keeps the initial value";
            EXPECT_EQ(initial, 1) << "every other key is still read";
            // The damage must stay within one group, so every other group is expected to be valid.
            for (const auto& other : ConfigurationGroups::All())
                if (other.get().ToString() != name) EXPECT_TRUE(GroupNamed(config, other.get())->configIsValid);
            if (Reports(name))
                EXPECT_EQ(dialogs.bodies, std::vector<std::string>{BodyNaming(name)});
            else
                EXPECT_TRUE(dialogs.bodies.empty());
        }
    }
};

// The group types differ, so each needs its own call and a new group must be added by hand. A
// fatal assertion inside EachKey leaves only that call; the groups after it are still tried.
TEST_F(MissingKeyTest, EachKeyOfEachGroupIsRequired) {
    EachKey(ConfigurationGroups::INTERSTITIALS, &CasinoConfig::interstitials);
    EachKey(ConfigurationGroups::RVA, &CasinoConfig::RVA);
    EachKey(ConfigurationGroups::VAULT, &CasinoConfig::vault);
    EachKey(ConfigurationGroups::CACHE, &CasinoConfig::cache);
    EachKey(ConfigurationGroups::TUTORIAL_LEVELS, &CasinoConfig::tutorial_levels);
    EachKey(ConfigurationGroups::MACHINE_CONFIG, &CasinoConfig::machine_config);
    EachKey(ConfigurationGroups::RIGHT_BAR_ORDER, &CasinoConfig::right_bar_order);
    EachKey(ConfigurationGroups::THEMES, &CasinoConfig::themes);
    EachKey(ConfigurationGroups::LEANPLUM_API, &CasinoConfig::leanplumAPI);
    EachKey(ConfigurationGroups::VIP, &CasinoConfig::vipRewards);
    EachKey(ConfigurationGroups::LEADERBOARD_EVENT, &CasinoConfig::eventLeaderboard);
    EachKey(ConfigurationGroups::TOS_PP, &CasinoConfig::tosPp);
    EachKey(ConfigurationGroups::URL_LINKS, &CasinoConfig::urlLinks);
    EachKey(ConfigurationGroups::LEAP, &CasinoConfig::leapConfig);
    EachKey(ConfigurationGroups::LEVELUP, &CasinoConfig::levelUpConfig);
    EachKey(ConfigurationGroups::CONTENT_ASSET_QUALITY, &CasinoConfig::contentAssetQuality);
    EachKey(ConfigurationGroups::PLAY_N_GO_CONTEXTS, &CasinoConfig::playNGoContext);
    EachKey(ConfigurationGroups::ACCOUNT_DELETION, &CasinoConfig::accountDeletionConfig);
}

TEST_F(CasinoConfigTest, AVipGroupWithoutTheGoldPageLeavesOnlyThatPageEmpty) {
    auto groups = FixtureGroups();
    groups["vip_rewards"].erase("text_gold");
    Load(ServerStyle(groups));
    CasinoConfig config = Build();
    ASSERT_TRUE(config.vipRewards);
    // Gold sits at index 4 between silver at 3 and platinum at 5. Checking both neighbours shows
    // that the missing page leaves a gap and does not shift the later texts down.
    EXPECT_EQ(config.vipRewards->bottomText[4], "");
    EXPECT_EQ(config.vipRewards->bottomText[3], "Silver perks");
    EXPECT_EQ(config.vipRewards->bottomText[5], "Platinum perks");
    EXPECT_FALSE(config.vipRewards->IsConfigValidated());
    EXPECT_TRUE(dialogs.bodies.empty());
}

TEST_F(CasinoConfigTest, TheMarketingTierMapHoldsUnreadMessageIdsToo) {
    auto groups = FixtureGroups();
    groups["leanplum_api"].erase("message_id_gold");
    Load(ServerStyle(groups));
    CasinoConfig config = Build();
    // The entry for gold exists with an empty text, so finding a tier in this map does not mean
    // that it has a message id. The size stays 5 for the same reason.
    const auto* gold = config.leanplumAPI->messageIdDictionary.Find("gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(*gold, "");
    EXPECT_EQ(config.leanplumAPI->messageIdDictionary.Size(), 5u);
}

TEST_F(CasinoConfigTest, EveryMissingGroupAsksForItsDialogInTheFixedBuildOrder) {
    // An empty list is a successful load with no groups in it, so each group reports its own
    // absence; having no source at all leads to the single general dialog instead.
    Load(nlohmann::json::array());
    CasinoConfig config = Build();
    // Written out rather than taken from ConfigurationGroups::All(), so that a change in the build
    // order makes the comparison fail.
    const std::vector<std::string> order = {
        "mobile_interstitials", "mobile_RVA", "vault",      "cache_setup",   "tutorial_levels",
        "machine_config",       "right_bar_order", "themes", "leanplum_api", "vip_rewards",
        "leaderboard_event",    "tos_pp",     "url_links",  "leap_games",    "level_up",
        "content_asset_quality", "playngo_contexts", "account_deletion"};
    std::vector<std::string> expected;
    for (const auto& name : order) {
        expected.push_back(BodyNaming(name));
        EXPECT_EQ(GroupNamed(config, name), nullptr) << name;
    }
    EXPECT_EQ(dialogs.bodies, expected);
    EXPECT_EQ(dialogs.titles, std::vector<std::string>(order.size(), "Configuration Error"));
}

TEST_F(CasinoConfigTest, AMissingGroupStaysEmptyAndTheRestIsBuilt) {
    auto groups = FixtureGroups();
    groups.erase("url_links");
    Load(ServerStyle(groups));
    CasinoConfig config = Build();
    EXPECT_FALSE(config.urlLinks);
    EXPECT_TRUE(config.leapConfig && config.accountDeletionConfig && config.interstitials);
    // The whole sentence is spelt out here, while other tests compare against BodyNaming, so this
    // is the check on the wording itself.
    EXPECT_EQ(dialogs.bodies, std::vector<std::string>{
                                  "Sorry! There was an error with url_links. It may help to update Kestro Casino from "
                                  "your devices app store."});
}

TEST_F(CasinoConfigTest, WithoutAConfigurationSourceOnlyTheGeneralDialogIsAskedFor) {
    CasinoConfig config(nullptr);
    EXPECT_EQ(config.ostrelConfig, nullptr);
    for (const auto& name : ConfigurationGroups::All()) EXPECT_EQ(GroupNamed(config, name.get()), nullptr);
    // One body in total: the constructor asks for the general dialog and does not go on to report
    // the groups one by one.
    EXPECT_EQ(dialogs.bodies, std::vector<std::string>{BodyNaming("Ostrel Config")});
}

TEST_F(CasinoConfigTest, OfTwoGroupsWithOneNameTheFirstIsUsed) {
    auto list = ServerStyle(FixtureGroups());
    nlohmann::json early = nlohmann::json::object();
    early["_id"] = "early";
    early["name"] = "leap_games";
    early["data"] = nlohmann::json::array({nlohmann::json{{"key", "settle_bet_delay"}, {"value", "0.5"}}});
    // Placed ahead of the fixture's own leap_games, whose delay is 1.5. Reading 0.5 shows that the
    // first group with the name wins and that the later one does not overwrite it.
    list.insert(list.begin(), early);
    Load(list);
    CasinoConfig config = Build();
    EXPECT_DOUBLE_EQ(config.leapConfig->SettleBetDelay, 0.5);
}

TEST_F(CasinoConfigTest, AnInvalidReportingGroupAsksAgainAtEachCheckAndASilentOneNever) {
    auto groups = FixtureGroups();
    groups["level_up"].erase("game_dialog_dismiss_delay");
    groups["tos_pp"].erase("title");
    Load(ServerStyle(groups));
    CasinoConfig config = Build();
    // The build has already made one check of level_up, so one body is there before the test asks
    // anything. The explicit check adds a second, while tos_pp, also invalid, adds none.
    EXPECT_EQ(dialogs.bodies, std::vector<std::string>{BodyNaming("level_up")});
    EXPECT_FALSE(config.levelUpConfig->IsConfigValidated());
    EXPECT_FALSE(config.tosPp->IsConfigValidated());
    EXPECT_EQ(dialogs.bodies, (std::vector<std::string>{BodyNaming("level_up"), BodyNaming("level_up")}));
    // The key that was not removed is still read, so an invalid group remains partly usable.
    EXPECT_DOUBLE_EQ(config.levelUpConfig->ChipDialogDismissTimerMS, 4000.0);
}

// A null number is taken as 0 and its group stays valid, as Version and SettleBetDelay show. A
// null text counts as a missing key, so playngo_contexts turns invalid and, being a reporting
// group, asks for its dialog.
TEST_F(CasinoConfigTest, NullValuesOnTheWireCountAsReadOnlyForNumbers) {
    auto list = ServerStyle(FixtureGroups());
    for (auto& group : list)
        for (auto& pair : group["data"])
            if (pair["key"] == "version" || pair["key"] == "settle_bet_delay" || pair["key"] == "default")
                pair["value"] = nullptr;
    Load(list);
    CasinoConfig config = Build();
    EXPECT_EQ(config.tosPp->Version, 0);
    EXPECT_TRUE(config.tosPp->configIsValid);
    EXPECT_DOUBLE_EQ(config.leapConfig->SettleBetDelay, 0.0);
    EXPECT_TRUE(config.leapConfig->configIsValid);
    EXPECT_FALSE(config.playNGoContext->configIsValid) << "a null text is not read";
    EXPECT_EQ(dialogs.bodies, std::vector<std::string>{BodyNaming("playngo_contexts")});
}

TEST_F(CasinoConfigTest, RepeatedKeysAndKeylessPairsNeitherDropNorInvalidateTheGroup) {
    auto list = ServerStyle(FixtureGroups());
    for (auto& group : list)
        if (group["name"] == "leap_games") {
            // The repeat comes after the fixture's 1.5, so a last-wins reading would give 9. The
            // pair with no key belongs to no field; it is skipped with a warning and the group
            // stays valid.
            group["data"].push_back({{"key", "settle_bet_delay"}, {"value", "9"}});
            group["data"].push_back({{"value", "orphan"}});
        }
    Load(list);
    CasinoConfig config = Build();
    ASSERT_TRUE(config.leapConfig);
    EXPECT_DOUBLE_EQ(config.leapConfig->SettleBetDelay, 1.5);
    EXPECT_TRUE(config.leapConfig->configIsValid);
    EXPECT_TRUE(dialogs.bodies.empty());
    EXPECT_TRUE(logs.Contains(Platform::Log::Level::Warning, "no key"));
}

TEST_F(CasinoConfigTest, AGroupSentWithoutPairsIsThereButInvalid) {
    auto list = ServerStyle(FixtureGroups());
    // The group keeps its name but loses its list of pairs. It still counts as sent, so the field
    // holds a value that is invalid, unlike a group missing from the answer, whose field stays
    // empty.
    for (auto& group : list)
        if (group["name"] == "account_deletion") group.erase("data");
    Load(list);
    CasinoConfig config = Build();
    ASSERT_TRUE(config.accountDeletionConfig);
    EXPECT_FALSE(config.accountDeletionConfig->configIsValid);
    EXPECT_EQ(dialogs.bodies, std::vector<std::string>{BodyNaming("account_deletion")});
}

TEST_F(CasinoConfigTest, TheMarketingClientKeyNeverReachesTheLog) {
    auto groups = FixtureGroups();
    // Removing a neighbouring key makes the group log a complaint. Without one the log might say
    // nothing about this group, and the check that the client key is absent would prove little.
    groups["leanplum_api"].erase("api_base_url");
    Load(ServerStyle(groups));
    CasinoConfig config = Build();
    // The key must really have been read, or its absence from the log would mean nothing.
    EXPECT_EQ(config.leanplumAPI->clientKey, "sim-client-key-0001");
    EXPECT_TRUE(logs.Contains("api_base_url")) << "the unread key is named";
    EXPECT_FALSE(logs.Contains("sim-client-key-0001"));
}

} // namespace
} // namespace ConfigTests
