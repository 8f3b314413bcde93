// The pieces of the bridge script and the app's messages, as texts; the script's behaviour in a
// real page is in GameBridgeBrowserTest.
#include "games/BridgeScript.h"
#include "games/PageBatch.h"
#include "games/TrustedOrigins.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Morrowgate::KestroCasino;
using Levels = Ostrel::GameHub::CoreGameInfo::BetLevels;

namespace {

TEST(BridgeScriptTest, BetlinesAreWholeNumbersAndCommasOnly) {
    struct Case {
        const char* text;
        std::optional<std::vector<int64_t>> lines;
    };
    // Blank text is a valid empty list, while nullopt means the whole text was refused. Spaces
    // around a number and leading zeros are accepted, but one empty item, as in "1,,2" or "1,2,",
    // refuses everything. The 16-digit number would fit in int64_t, so its refusal is a limit of
    // the parser and not an overflow.
    const Case cases[] = {
        {"", std::vector<int64_t>{}},
        {"  ", std::vector<int64_t>{}},
        {"1,5,10,20", std::vector<int64_t>{1, 5, 10, 20}},
        {" 1 , 25 ", std::vector<int64_t>{1, 25}},
        {"007", std::vector<int64_t>{7}},
        {"1,,2", std::nullopt},
        {"1,2,", std::nullopt},
        {"1.5", std::nullopt},
        {"-1", std::nullopt},
        {"1]);alert(document.cookie);//", std::nullopt},
        {"1e3", std::nullopt},
        {"1234567890123456", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BridgeScript::ParseBetlines(c.text), c.lines) << c.text;
}

TEST(BridgeScriptTest, OnlyTheStakesUnlockedAtThePlayerLevelLeave) {
    // The second value is the stake and the third the level that unlocks it. At level 5 the stakes
    // with levels 1 and 5 pass, so the bound is inclusive, and the one with level 10 does not.
    // With the flag set the level is ignored. The results keep the input order and are not sorted,
    // as 100, 500, 250 shows.
    std::vector<Levels> levels{{0, 100, 1}, {0, 500, 10}, {0, 250, 5}};
    EXPECT_EQ(BridgeScript::UnlockedStakes(levels, 5, false), (std::vector<int32_t>{100, 250}));
    EXPECT_EQ(BridgeScript::UnlockedStakes(levels, 0, false), (std::vector<int32_t>{}));
    EXPECT_EQ(BridgeScript::UnlockedStakes(levels, 0, true), (std::vector<int32_t>{100, 500, 250}));
}

TEST(BridgeScriptTest, OutsideTextsEnterTheScriptOnlyAsJsonLiterals) {
    BridgeScript::Options options;
    options.playNGoHost = "https://x.example.test\";alert(1);//";
    options.gameOrigin = "https://x.example.test</script>";
    options.nonce = "n1";
    options.trustedHosts = {"ex'ample.test"};
    const std::string script = BridgeScript::Build(options, {1, 2}, {100}, "PlayNGo", true);
    // The hostile quote is escaped inside a string, never closing it.
    EXPECT_NE(script.find(R"("https://x.example.test\";alert(1);//")"), std::string::npos);
    // This looks for the quote without a backslash before it. The escaped form has a backslash
    // between "test" and the quote, so it does not match.
    EXPECT_EQ(script.find("test\";alert"), std::string::npos);
    EXPECT_NE(script.find("\"lines\":[1,2]"), std::string::npos);
    EXPECT_NE(script.find("\"coins\":[100]"), std::string::npos);
    EXPECT_NE(script.find("w.playNGoPostMessage = "), std::string::npos);
    // The provider name decides whether this sender is part of the script. The same options with
    // "spin" must leave it out.
    EXPECT_EQ(BridgeScript::Build(options, {}, {}, "spin", true).find("w.playNGoPostMessage = "), std::string::npos);
    // The document-start copy does not arm the sender.
    EXPECT_EQ(BridgeScript::Build(options, {}, {}, "spin", false).find("return w.kestroBridgeStart()"), std::string::npos);
}

TEST(BridgeScriptTest, AppMessagesGoToTheGameOriginNeverToAny) {
    const std::string origin = "https://game.example.test";
    // Each script must name the quoted target origin and must not hold the quoted wildcard, which
    // would let a page of any origin read the message.
    for (const std::string& script :
         {BridgeScript::VolumeScript(true, origin), BridgeScript::BalanceIncreasedScript(5, origin),
          BridgeScript::PlayNGoRequestScript("soundOff", origin)}) {
        EXPECT_NE(script.find("\"https://game.example.test\""), std::string::npos) << script;
        EXPECT_EQ(script.find("\"*\""), std::string::npos) << script;
    }
    // With no origin there is no valid target, so the script shrinks to the bare expression 0,
    // which posts nothing.
    EXPECT_EQ(BridgeScript::VolumeScript(true, ""), "0");
    // The message is JSON text inside a script string literal, so its quotes appear escaped in the
    // script. Passing true gives volume 0.
    EXPECT_NE(BridgeScript::VolumeScript(true, origin).find(R"({\"name\":\"volume\",\"data\":{\"volume\":0}})"),
              std::string::npos);
}

TEST(BridgeScriptTest, BalancesAbove2To24ReachThePageExactly) {
    const int64_t balance = 16777217; // 2^24 + 1: a float would make it 16777216
    EXPECT_NE(BridgeScript::BalanceIncreasedScript(balance, "https://g.example.test").find("16777217"),
              std::string::npos);
    // This value is also beyond 32 bits, so the balance must stay 64-bit all the way into the
    // text.
    EXPECT_NE(BridgeScript::BalanceIncreasedScript(123456789012LL, "https://g.example.test").find("123456789012"),
              std::string::npos);
}

TEST(PageBatchTest, OnlyThisLaunchesEnvelopesAreTaken) {
    // The name holds characters that mean something in a URL. Decode must return them untouched: a
    // URL-decoding step would turn %41 into A and the plus sign into a space.
    const std::string data = R"({"eventJson":[{"name":"a&b=c#d%41+e"}]})";
    nlohmann::json good{{"nonce", "n1"}, {"seq", 3}, {"data", data}};
    auto batch = PageBatch::Decode(good.dump(), "n1");
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->seq, 3);
    EXPECT_EQ(batch->data, data);

    // Each text breaks one rule: a wrong nonce, no nonce, a number sent as text, a sequence below
    // 1, data that is not a string, data without its envelope, no JSON at all, and 300 nested
    // arrays. Decode must answer each with an empty result, since an exception would fail the
    // test.
    const std::vector<std::string> refused{
        nlohmann::json{{"nonce", "other"}, {"seq", 3}, {"data", data}}.dump(),
        nlohmann::json{{"seq", 3}, {"data", data}}.dump(),
        nlohmann::json{{"nonce", "n1"}, {"seq", "3"}, {"data", data}}.dump(),
        nlohmann::json{{"nonce", "n1"}, {"seq", 0}, {"data", data}}.dump(),
        nlohmann::json{{"nonce", "n1"}, {"seq", 1}, {"data", nlohmann::json::object()}}.dump(),
        data,
        "not json",
        std::string(300, '[') + std::string(300, ']'),
    };
    for (const auto& text : refused) EXPECT_FALSE(PageBatch::Decode(text, "n1")) << text.substr(0, 80);
    // An empty expected nonce matches nothing, so even the good envelope is refused.
    EXPECT_FALSE(PageBatch::Decode(good.dump(), ""));
}

TEST(TrustedOriginsTest, HostsMatchWholeOrAsSubdomainsAndProductionIsHttpsOnly) {
    // The flag marks production. The mixed-case entry still has to match lower-case origins.
    TrustedOrigins dev({"Example.test", "127.0.0.1"}, false);
    TrustedOrigins prod({"example.test", "localhost", "127.0.0.1"}, true);
    struct Case {
        const char* origin;
        bool dev;
        bool prod;
    };
    // A subdomain needs a dot before the configured host, so "notexample.test" fails although its
    // ending matches, and a host that merely begins with the trusted name fails too. The port does
    // not matter. Text before an at sign is user information, so the host in that row is
    // evil.test. Localhost fails in both columns for different reasons: the first list lacks it
    // and production drops it.
    const Case cases[] = {
        {"https://example.test", true, true},
        {"https://games.example.test:8443", true, true},
        {"https://example.test.evil.test", false, false},
        {"https://notexample.test", false, false},
        {"http://games.example.test", true, false},
        {"http://127.0.0.1:8780", true, false},
        {"https://localhost", false, false},
        {"null", false, false},
        {"https://example.test@evil.test", false, false},
        {"ftp://example.test", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dev.IsTrusted(c.origin), c.dev) << c.origin;
        EXPECT_EQ(prod.IsTrusted(c.origin), c.prod) << c.origin;
    }
    // Local entries are removed from the production list itself, not just refused when an origin
    // is checked.
    EXPECT_EQ(prod.Hosts(), (std::vector<std::string>{"example.test"}));
}

TEST(TrustedOriginsTest, TheBuiltInSettingHasNoLocalHostForProduction) {
    const auto production = TrustedOrigins::ForEnvironment(true);
    for (const auto& host : production.Hosts()) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_NE(host, "localhost");
        EXPECT_NE(host.rfind("127.", 0), 0u) << host;
    }
    EXPECT_TRUE(TrustedOrigins::ForEnvironment(false).IsTrusted("http://127.0.0.1:9"));
}

} // namespace
