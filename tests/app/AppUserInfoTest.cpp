// The profile's change rule, the profile fetch with the server-time offset, and the per-user
// key-value data with the sound setting.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "ProfileEvents.h"
#include "app/UserDataKeys.h"
#include "audio/AudioManager.h"
#include "framework/text/InvariantFormat.h"
#include "server/api/KeyValueStoreAPI.h"

namespace AppTests {
namespace {

using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::UserDataKeys;
using Platform::Net::HttpVerb;
using UserDataDict = decltype(Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict);

// Feeds profiles and per-user values into the app, directly or through queued server answers, and
// checks the stored state, the events posted and the analytics reports. A fetched profile goes
// through the same change rule as one set directly, and its time text also sets the offset between
// the server's clock and ours. User data is held in a static dictionary that a load replaces and a
// write updates at once; the loaded sound setting is passed on to the audio manager. Tests queue
// answers before delivering them, then run frames until the result has been reported.
App::UserInfoRecord Player(const std::string& id, int level, int64_t coins = 1000) {
    App::UserInfoRecord user;
    user.ID = id;
    user.XpLevel = level;
    user.Coins = coins;
    return user;
}

// The 5000 coins differ from the 1000 that Player gives, so a test can tell from the coins whether
// an answer was applied.
nlohmann::json MeAnswer(const std::string& id, int level, const std::string& timeNow) {
    return {{"msg", "ok"}, {"user", {{"id", id}, {"xpLevel", level}, {"coins", 5000}, {"timeNow", timeNow}}}};
}

class AppUserInfoTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The dictionary is static and outlives each test, so it is emptied both before the app is
        // made and again in TearDown.
        Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict.clear();
        MakeApp();
        app->SetAuthHash("session-hash");
    }
    void TearDown() override {
        Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict.clear();
        AppFixture::TearDown();
    }
    // Answers every waiting request and runs frames until their callbacks have run.
    void Answer() {
        // Each profile or data answer reports itself to analytics once.
        const auto expected = analytics.Calls().size() + http->PendingCount();
        http->CompleteAll();
        // Waits for one report per request that was pending, then runs two more frames for work
        // that follows the report. It suits only requests that report to analytics; for writes the
        // tests wait for the log instead.
        ASSERT_TRUE(RunUntil([&] { return analytics.Calls().size() >= expected; }));
        Frames(2);
    }
    UserDataDict& Data() { return Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict; }
    // Compares the path alone, so a query string such as the one carrying the hash does not hide a
    // request.
    int RequestsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : http->Requests())
            if (Platform::Net::FakeHttpClient::PathOf(r.url) == path) ++n;
        return n;
    }

    ProfileEvents heard;
};

struct ProfileCase {
    const char* name;
    // Empty means that the app has no profile when the next one arrives.
    std::optional<App::UserInfoRecord> current;
    App::UserInfoRecord next;
    std::vector<std::string> events;
    bool forceReloadBlocked;
};

class ProfileRuleTest : public AppUserInfoTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileRuleTest, ANewProfilePostsTheEventOfItsCase) {
    const auto& c = GetParam();
    if (c.current) app->SetUserInfo(*c.current);
    // Setting the current profile posts an event of its own, which must not be counted with the
    // one under test.
    heard.lines.clear();
    app->SetUserInfo(c.next);
    EXPECT_EQ(heard.lines, c.events);
    EXPECT_EQ(app->UserInfo()->XpLevel, c.next.XpLevel);
    EXPECT_EQ(app->IsForceReloadBlocked(), c.forceReloadBlocked);
}

// The player is compared before the level: "b" at level 9 after "a" at level 4 is a user change
// and not a level-up. Only the same ID with a higher level posts LEVEL_UP, with the new level
// attached; an equal or lower level is a plain update.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRuleTest,
    ::testing::Values(
        ProfileCase{"first_profile", std::nullopt, Player("a", 4), {"USER_CHANGED"}, false},
        ProfileCase{"other_player_higher_level", Player("a", 4), Player("b", 9), {"USER_CHANGED"}, false},
        ProfileCase{"ids_compared_by_case", Player("a", 4), Player("A", 4), {"USER_CHANGED"}, false},
        ProfileCase{"same_player_same_level", Player("a", 4), Player("a", 4), {"USER_PROFILE_UPDATED"}, false},
        ProfileCase{"same_player_lower_level", Player("a", 4), Player("a", 2), {"USER_PROFILE_UPDATED"}, false},
        // Nothing would lift a block taken here until the level-up moment exists.
        ProfileCase{"same_player_one_level_up", Player("a", 4), Player("a", 5), {"LEVEL_UP 5"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppUserInfoTest, AResetProfileMakesTheNextOneAUserChangeWithoutPostingItself) {
    app->SetUserInfo(Player("a", 4));
    heard.lines.clear();
    app->ResetUserInfo();
    EXPECT_FALSE(app->UserInfo());
    EXPECT_TRUE(heard.lines.empty());
    // Without the reset, the same ID going from level 4 to 5 would post LEVEL_UP. With no profile
    // to compare against, it counts as a new user.
    app->SetUserInfo(Player("a", 5));
    EXPECT_EQ(heard.lines, std::vector<std::string>{"USER_CHANGED"});
}

TEST_F(AppUserInfoTest, AProfileAnswerReplacesTheProfileAndTakesTheServerClock) {
    // The server's clock is 90 s ahead; its text ends in three characters that are dropped.
    const auto serverNow = engine.UtcNow() + std::chrono::seconds(90);
    // The first 23 characters run from the year to the milliseconds, as in
    // 2026-12-26T10:00:00.000. The added "+00" supplies the three characters that the app cuts
    // off.
    const std::string timeNow = Ostrel::Text::InvariantFormat::RoundTrip(serverNow).substr(0, 23) + "+00";
    http->QueueAnswer(HttpVerb::Get, "/me", 200, MeAnswer("player-7", 3, timeNow).dump());
    std::vector<std::string> pairHeard;
    app->FetchMe([&] { pairHeard.push_back("success"); }, [&](const std::string& m) { pairHeard.push_back("fail " + m); });
    Answer();

    ASSERT_TRUE(app->UserInfo());
    EXPECT_EQ(app->UserInfo()->ID, "player-7");
    EXPECT_EQ(app->UserInfo()->Coins, 5000);
    EXPECT_EQ(pairHeard, std::vector<std::string>{"success"});
    // The change event comes first, from setting the profile; USER_INFO_SET follows and belongs to
    // fetched profiles only.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"USER_CHANGED", "USER_INFO_SET"}));
    EXPECT_EQ(analytics.Calls(), (std::vector<std::string>{"fin_api_call me 1"}));
    const auto offset = std::chrono::duration<double>(app->TimeDifference()).count();
    // One second of slack covers the dropped digits and the time that passes while the answer is
    // handled.
    EXPECT_NEAR(offset, 90.0, 1.0);
    const auto request = http->Requests().back();
    EXPECT_NE(request.url.find("hash=session-hash"), std::string::npos);
}

TEST_F(AppUserInfoTest, EveryCallerIsAnsweredInOrderByTheFirstAnswerAfterItsCall) {
    http->QueueAnswer(HttpVerb::Get, "/me", 200, MeAnswer("p", 1, "2026-12-26T10:00:00.000+00").dump());
    http->QueueAnswer(HttpVerb::Get, "/me", 200, MeAnswer("p", 1, "2026-12-26T10:00:00.000+00").dump());
    http->QueueAnswer(HttpVerb::Get, "/me", 200, MeAnswer("p", 1, "2026-12-26T10:00:00.000+00").dump());
    std::vector<std::string> order;
    app->FetchMe([&] { order.push_back("sign-in"); }, [&](const std::string&) { order.push_back("sign-in failed"); });
    // A caller may pass no callbacks at all; its place in the line must not disturb the callers
    // around it.
    app->FetchMe(nullptr, nullptr);
    app->FetchMe([&] { order.push_back("refresh"); }, nullptr);
    // Only the first of the three answers is delivered, and it must serve everyone who was waiting
    // by then.
    ASSERT_TRUE(http->CompleteNext());
    ASSERT_TRUE(RunUntil([&] { return !order.empty(); }));
    EXPECT_EQ(order, (std::vector<std::string>{"sign-in", "refresh"}));

    // Later answers reach only the callers after them; a failure tells its caller the text.
    Answer();
    // The other two answers arrive here, but no caller is left for them, so neither callback may
    // run a second time.
    EXPECT_EQ(order.size(), 2u);
    http->QueueAnswer(HttpVerb::Get, "/me", 500, R"({"msg":"down"})");
    app->FetchMe([&] { order.push_back("late"); }, [&](const std::string& m) { order.push_back("late failed: " + m); });
    Answer();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[2], "late failed: down");
    EXPECT_EQ(analytics.Calls().back(), "fin_api_call me 0 down");
}

TEST_F(AppUserInfoTest, AnAnswerWithoutAProfileOrWithAnUnreadableClockKeepsWhatWasThere) {
    app->SetUserInfo(Player("p", 2));
    app->SetTimeDifference(std::chrono::seconds(42));
    // The first answer is a success without a user, the second has a user but a time that cannot
    // be read. Both count as successes for the caller.
    http->QueueAnswer(HttpVerb::Get, "/me", 200, R"({"msg":"ok"})");
    http->QueueAnswer(HttpVerb::Get, "/me", 200, MeAnswer("p", 2, "yesterday-ish").dump());
    int successes = 0;
    app->FetchMe([&] { ++successes; }, nullptr);
    Answer();
    EXPECT_EQ(successes, 1);
    // Still the coins of the profile set by hand, so an answer without a user must not overwrite
    // it with defaults.
    EXPECT_EQ(app->UserInfo()->Coins, 1000);
    EXPECT_FALSE(heard.Heard("USER_INFO_SET"));
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "no profile"));

    app->FetchMe([&] { ++successes; }, nullptr);
    Answer();
    EXPECT_EQ(successes, 2);
    // The profile part is taken over even though the time beside it was refused; only the offset
    // stays at 42 s.
    EXPECT_EQ(app->UserInfo()->Coins, 5000);
    EXPECT_EQ(app->TimeDifference(), std::chrono::seconds(42));
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "server time"));
}

// The clock stands at 2026; its durations reach about 292 years either way.
TEST_F(AppUserInfoTest, AServerClockTooFarFromOursToMeasureKeepsTheOffset) {
    using namespace std::chrono;
    // What matters is the distance from 2026, not only whether the date itself fits. 1700 lies
    // about 326 years back and 1677 about 349, both beyond the 292 that can be measured. 2262 is
    // about 236 years ahead and 1800 about 226 back, so both are accepted although 2262 is close
    // to the clock's upper end.
    const struct {
        const char* timeNow;
        std::optional<system_clock::duration> offset; // nullopt: refused, the offset stays
    } cases[] = {
        {"1700-01-01T00:00:00.000+00", std::nullopt},
        {"1677-09-21T00:12:44.000+00", std::nullopt},
        {"2262-04-11T23:47:16.000+00",
         sys_days{year{2262} / 4 / 11} + 23h + 47min + 16s - engine.UtcNow()},
        {"1800-01-01T00:00:00.000+00", sys_days{year{1800} / 1 / 1} - engine.UtcNow()},
    };
    for (const auto& c : cases) {
        // Each case starts again from 42 s, so a refused time is recognised by finding that value
        // unchanged.
        app->SetTimeDifference(seconds(42));
        log.Clear();
        http->QueueAnswer(HttpVerb::Get, "/me", 200, MeAnswer("p", 2, c.timeNow).dump());
        app->FetchMe(nullptr, nullptr);
        Answer();
        // The clock moves on while the answer is handled.
        EXPECT_NEAR(duration<double>(app->TimeDifference() - c.offset.value_or(seconds(42))).count(), 0.0,
                    c.offset ? 1.0 : 0.0)
            << c.timeNow;
        EXPECT_EQ(log.Contains(Platform::Log::Level::Warning, "server time"), !c.offset) << c.timeNow;
    }
}

TEST_F(AppUserInfoTest, ALoadReplacesTheLocalCopyKeepingTheLastOfARepeatedKey) {
    Data()["stale"] = "x";
    // The tutorial key comes twice and its later "true" wins over "false"; the entry without a key
    // is skipped. The local "stale" entry is missing from the answer and has to disappear.
    http->QueueAnswer(HttpVerb::Post, "/getalluserdata", 200,
                      R"({"msg":"ok","values":[{"key":"data.tutorial","value":"false"},{"key":"roundID","value":"r1"},
                          {"key":"data.tutorial","value":"true"},{"value":"keyless"}]})");
    app->FetchUserData();
    // Sending the request is not enough: the data counts as loaded only once an answer has been
    // applied.
    EXPECT_FALSE(app->IsUserDataLoaded());
    Answer();
    EXPECT_EQ(Data(), (UserDataDict{{UserDataKeys::TUTORIAL, "true"}, {UserDataKeys::ROUND_ID, "r1"}}));
    EXPECT_TRUE(app->IsUserDataLoaded());
    EXPECT_TRUE(heard.Heard("CONFIG_LOADED"));
    EXPECT_EQ(analytics.Calls().back(), "fin_api_call user_key_store 1");
    EXPECT_NE(http->Requests().back().body.find("session-hash"), std::string::npos);
}

// A failure must not empty what is there. The local value survives, but the data is not marked as
// loaded and no CONFIG_LOADED goes out.
TEST_F(AppUserInfoTest, AFailedLoadKeepsTheLocalCopyAndIsNotLoaded) {
    Data()[UserDataKeys::TUTORIAL] = "true";
    http->QueueAnswer(HttpVerb::Post, "/getalluserdata", 503, R"({"msg":"busy"})");
    app->FetchUserData();
    Answer();
    EXPECT_EQ(Data(), (UserDataDict{{UserDataKeys::TUTORIAL, "true"}}));
    EXPECT_FALSE(app->IsUserDataLoaded());
    EXPECT_FALSE(heard.Heard("CONFIG_LOADED"));
    EXPECT_EQ(analytics.Calls().back(), "fin_api_call user_key_store 0 busy");
}

TEST_F(AppUserInfoTest, OnlyTheLatestLoadsAnswerCounts) {
    http->QueueAnswer(HttpVerb::Post, "/getalluserdata", 200, R"({"msg":"ok","values":[{"key":"roundID","value":"old"}]})");
    http->QueueAnswer(HttpVerb::Post, "/getalluserdata", 200, R"({"msg":"ok","values":[]})");
    app->FetchUserData();
    app->FetchUserData();
    const size_t reports = analytics.Calls().size();
    ASSERT_TRUE(http->CompleteNext());
    // The outdated answer is still reported to analytics, which gives the test a point to wait for
    // before checking that nothing was applied.
    ASSERT_TRUE(RunUntil([&] { return analytics.Calls().size() == reports + 1; }));
    EXPECT_FALSE(heard.Heard("CONFIG_LOADED"));
    EXPECT_TRUE(Data().empty()) << "the older answer is not applied";
    EXPECT_FALSE(app->IsUserDataLoaded());
    // The second answer has an empty list, and that still counts as a completed load.
    Answer();
    EXPECT_TRUE(app->IsUserDataLoaded());
    EXPECT_TRUE(heard.Heard("CONFIG_LOADED"));
}

struct AudioCase {
    const char* name;
    std::optional<std::string> stored; // nothing: the key is absent
    bool mutedBefore;
    bool mutedAfter;
};

class AudioSettingTest : public AppUserInfoTest, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AudioSettingTest, TheLoadedSoundSettingIsApplied) {
    const auto& c = GetParam();
    // The audio manager is shared, so its state is set for each case. Where the setting should
    // take effect, the start is the opposite of the expected result, so doing nothing would fail.
    AudioManager::Instance()->SetMute(c.mutedBefore);
    nlohmann::json values = nlohmann::json::array();
    // Without a stored value the list stays empty, which is different from sending the key with a
    // text that cannot be used.
    if (c.stored) values.push_back({{"key", UserDataKeys::AUDIO}, {"value", *c.stored}});
    http->QueueAnswer(HttpVerb::Post, "/getalluserdata", 200, nlohmann::json{{"msg", "ok"}, {"values", values}}.dump());
    app->FetchUserData();
    Answer();
    EXPECT_EQ(AudioManager::Instance()->IsMuted(), c.mutedAfter);
    EXPECT_TRUE(app->IsUserDataLoaded());
}

// The whole text has to be an integer, with spaces and a sign allowed: " -0 " is zero and mutes,
// and 7 is sound on like 1. "0x0" must leave the setting alone, although a reader that stopped at
// the first odd character would take it for 0 and mute. A missing key turns the sound on, while
// unusable text keeps the current state.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSettingTest,
                         ::testing::Values(AudioCase{"absent_means_sound_on", std::nullopt, true, false},
                                           AudioCase{"zero_mutes", "0", false, true},
                                           AudioCase{"one_unmutes", "1", true, false},
                                           AudioCase{"other_integer_is_sound_on", "7", true, false},
                                           AudioCase{"signed_zero_mutes", " -0 ", false, true},
                                           AudioCase{"text_keeps_muted", "off", true, true},
                                           AudioCase{"text_keeps_sound_on", "0x0", false, false},
                                           AudioCase{"empty_keeps", "", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppUserInfoTest, WritingAValueSetsItLocallyAtOnceAndSendsIt) {
    app->SetUserData(UserDataKeys::TUTORIAL, "true", true);
    // Checked before any answer is delivered, since the local value must not wait for the server.
    EXPECT_EQ(Data()[UserDataKeys::TUTORIAL], "true");
    ASSERT_EQ(RequestsTo("/setuserdata"), 1);
    const auto body = nlohmann::json::parse(http->Requests().back().body);
    // Compares the complete body, so an extra or missing field fails as well as a wrong value.
    EXPECT_EQ(body, (nlohmann::json{{"key", "data.tutorial"}, {"value", "true"}, {"public", true}, {"hash", "session-hash"}}));

    // A refusal changes nothing locally.
    http->QueueAnswer(HttpVerb::Post, "/setuserdata", 400, R"({"msg":"no"})");
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return log.Contains(Platform::Log::Level::Warning, "did not store"); }));
    // The refusal is only logged; the local value is not rolled back.
    EXPECT_EQ(Data()[UserDataKeys::TUTORIAL], "true");
}

// An empty value is ignored as a whole: it neither clears the stored entry nor sends a request.
TEST_F(AppUserInfoTest, AnEmptyValueChangesNothingLocallyOrOnTheServer) {
    Data()[UserDataKeys::AUDIO] = "1";
    app->SetUserData(UserDataKeys::AUDIO, "", false);
    EXPECT_EQ(Data()[UserDataKeys::AUDIO], "1");
    EXPECT_EQ(RequestsTo("/setuserdata"), 0);
}

} // namespace
} // namespace AppTests

namespace AppTests {
namespace {

// A server's texts reach the log escaped, so they can neither forge log lines nor flood the log.
TEST_F(AppUserInfoTest, ServerTextsReachTheLogEscapedAndCut) {
    // Combines a line break, an escape character and 5000 filler characters, so both the escaping
    // and the cutting are put to work.
    const std::string forged = "x\r\n[Error] forged line\x1b[2J" + std::string(5000, 'y');
    // The same text is sent by three routes that end in a log message: as the profile's time, as
    // the sound setting and as the reason for a refused write.
    http->QueueAnswer(HttpVerb::Get, "/me", 200, MeAnswer("player-7", 3, forged).dump());
    app->FetchMe(nullptr, nullptr);
    Answer();
    const nlohmann::json values = nlohmann::json::array({{{"key", UserDataKeys::AUDIO}, {"value", forged}}});
    http->QueueAnswer(HttpVerb::Post, "/getalluserdata", 200, nlohmann::json{{"msg", "ok"}, {"values", values}}.dump());
    app->FetchUserData();
    Answer();
    http->QueueAnswer(HttpVerb::Post, "/setuserdata", 400, nlohmann::json{{"msg", forged}}.dump());
    app->SetUserData(UserDataKeys::TUTORIAL, "true", true);
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return log.Contains(Platform::Log::Level::Warning, "did not store"); }));

    bool quoted = false;
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find_first_of("\r\n\x1b"), std::string::npos) << entry.message;
        // The filler alone is five times this limit, so a message that quotes the text uncut would
        // fail.
        EXPECT_LT(entry.message.size(), 1000u) << entry.message;
        // The escaped form is looked for as literal characters, with a backslash and hex digits in
        // place of each control character. One match is enough, and it keeps the checks above from
        // passing merely because the texts were never logged.
        quoted = quoted || entry.message.find("x\\x0d\\x0a[Error] forged line\\x1b") != std::string::npos;
    }
    EXPECT_TRUE(quoted) << "the texts are logged, escaped";
}

} // namespace
} // namespace AppTests
