// The settings dialog fed hostile server data: page addresses that are no https address or that
// carry control characters, and player names and tiers that need escaping in the queries.
#include <gtest/gtest.h>

#include "SettingsFixture.h"
#include "audio/AudioManager.h"
#include "ui/settings/SettingsDialog.h"

namespace AppTests {
namespace {

using A = SettingsDialog::ActionButtons;

class SettingsHostileDataTest : public SettingsFixture {
protected:
    Build TheBuild() const override { return {false, LoginType::Guest}; }

    // Loads the configuration again with these "url_links" values.
    void ServeLinks(const std::vector<std::pair<std::string, std::string>>& links) {
        nlohmann::json groups = nlohmann::json::array();
        groups.push_back(Group("url_links", links));
        http->QueueAnswer(Platform::Net::HttpVerb::Get, "/config/group/all", 200, groups.dump());
        app->FetchServerConfig(nullptr, nullptr);
        AnswerRequests();
    }
    void SetPlayer(const std::string& id, const std::string& name, int rank, const std::string& tier) {
        App::UserInfoRecord user;
        user.ID = id;
        user.Username = name;
        user.LoyaltyTier.emplace();
        user.LoyaltyTier->Rank = rank;
        user.LoyaltyTier->Name = tier;
        app->ResetUserInfo();
        app->SetUserInfo(user);
    }
    std::vector<std::string> Warnings() const { return log.Messages(Platform::Log::Level::Warning); }
};

// A refused address is named in the warning by its page only, with control characters escaped
// and a long page cut, so the server cannot forge or flood log lines through it.
TEST_F(SettingsHostileDataTest, RefusedAddressesOpenNothingAndLogOneTameLine) {
    const std::string longPage = "https://" + std::string(5000, 'a') + ".test/ x";
    struct Case {
        A button;
        std::string key;
        std::string value;
        std::string logged; // the quoted page in the warning
    };
    const Case cases[] = {
        {A::Legal, "terms_of_service", "javascript:alert(1)", "\"javascript:alert(1)\""},
        {A::PrivacyPolicy, "privacy_policy", "http://legal.test/privacy", "\"http://legal.test/privacy\""},
        {A::ResponsiblePlay, "responsible_play", "/relative/page", "\"/relative/page\""},
        {A::SelfExclusion, "self_exclusion", "", "\"\""},
        {A::Legal, "terms_of_service", "https://legal.test/a\nWARNING forged line",
         "\"https://legal.test/a\\x0aWARNING forged line\""},
        {A::Legal, "terms_of_service", "https://legal.test/\x1b[31mred\x7f", "\"https://legal.test/\\x1b[31mred\\x7f\""},
        {A::Support, "support", "https://help.test/a b\r\nX: 1", "\"https://help.test/a b\\x0d\\x0aX: 1\""},
        {A::DeleteAccount, "delete_account", "javascript:void(0)//", "\"javascript:void(0)//\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.value);
        ServeLinks({{c.key, c.value}});
        SettingsDialog* dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        Browser::Clear();
        log.Clear();
        dialog->OnActionButtonClicked(static_cast<int>(c.button));
        Frames(30, 0.02);
        EXPECT_TRUE(Browser::OpenedAddresses().empty());
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.logged), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
        EXPECT_EQ(warnings[0].find("gsid"), std::string::npos) << "the query stays out of the log";
        popups->CloseActiveDialogsByName(DialogName::SETTINGS, true);
        Frames(2);
    }

    ServeLinks({{"terms_of_service", longPage}});
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    log.Clear();
    dialog->OnActionButtonClicked(static_cast<int>(A::Legal));
    Frames(30, 0.02);
    EXPECT_TRUE(Browser::OpenedAddresses().empty()) << "a space in the page";
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_LT(warnings[0].size(), 400u) << "a long page is cut";
    EXPECT_NE(warnings[0].find("aaa...\""), std::string::npos) << warnings[0];
}

TEST_F(SettingsHostileDataTest, ALongPageIsCutBetweenCharactersNeverInsideOne) {
    // "é" is two bytes; the cut after 200 bytes falls where one of them would be split.
    ServeLinks({{"privacy_policy", "https://legal.test/" + std::string(1, ' ') + [] {
                     std::string s;
                     for (int i = 0; i < 300; ++i) s += "\xc3\xa9";
                     return s;
                 }()}});
    SettingsDialog* dialog = OpenSettings();
    ASSERT_NE(dialog, nullptr);
    log.Clear();
    dialog->OnActionButtonClicked(static_cast<int>(A::PrivacyPolicy));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    const std::string& line = warnings[0];
    const size_t cut = line.find("...\"");
    ASSERT_NE(cut, std::string::npos);
    EXPECT_EQ(static_cast<unsigned char>(line[cut - 2]), 0xc3u) << "the last character is whole";
    EXPECT_EQ(static_cast<unsigned char>(line[cut - 1]), 0xa9u);
}

// Names, tiers and ids with the query's own characters, non-ASCII and very long text arrive in
// the browser escaped, each pair whole; the log names the page only.
TEST_F(SettingsHostileDataTest, PlayerDetailsAreEscapedInTheSupportAndDeletionQueries) {
    const std::string longName(3000, 'n');
    struct Case {
        std::string id, name, tier;
        std::string support, deletion; // the queries the browser gets
    };
    const Case cases[] = {
        {"a&b=c", "x=y&z", "#1 %20", "gsid=a%26b%3Dc&username=x%3Dy%26z&tierrank=4&tiername=%231+%2520",
         "gsid=a%26b%3Dc"},
        {"p#frag", "Zoë 王", "Ünïcode", "gsid=p%23frag&username=Zo%C3%AB+%E7%8E%8B&tierrank=4&tiername=%C3%9Cn%C3%AFcode",
         "gsid=p%23frag"},
        {"p?q", "a+b", "\t\n", "gsid=p%3Fq&username=a%2Bb&tierrank=4&tiername=%09%0A", "gsid=p%3Fq"},
        {"p", longName, "", "gsid=p&username=" + longName + "&tierrank=4&tiername=", "gsid=p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        SetPlayer(c.id, c.name, 4, c.tier);
        SettingsDialog* dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        Browser::Clear();
        log.Clear();
        dialog->OnActionButtonClicked(static_cast<int>(A::Support));
        dialog->OnActionButtonClicked(static_cast<int>(A::DeleteAccount));
        Frames(30, 0.02);
        ASSERT_EQ(Browser::OpenedAddresses().size(), 2u);
        EXPECT_EQ(Browser::OpenedAddresses()[0], "https://help.test/support?" + c.support);
        EXPECT_EQ(Browser::OpenedAddresses()[1], "https://help.test/delete?" + c.deletion);
        for (const auto& entry : log.Entries())
            EXPECT_EQ(entry.message.find("gsid"), std::string::npos) << entry.message;
        popups->CloseActiveDialogsByName(DialogName::SETTINGS, true);
        Frames(2);
    }
}

// Closing the dialog while the input pause runs, at once or animated, sends the player nowhere.
TEST_F(SettingsHostileDataTest, ClosingDuringTheInputPauseOpensNothing) {
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        SettingsDialog* dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        Browser::Clear();
        dialog->OnActionButtonClicked(static_cast<int>(A::Legal));
        Frames(3, 0.02);
        popups->CloseActiveDialogsByName(DialogName::SETTINGS, !animated);
        Frames(60, 0.02);
        EXPECT_TRUE(Browser::OpenedAddresses().empty());
        EXPECT_FALSE(IsOpen(DialogName::SETTINGS));
    }
}

// The stored sound value reaches the client in any form the server keeps; the dialog's buttons
// show what the sound manager made of it, so the player never sees "on" while it is muted.
TEST_F(SettingsHostileDataTest, TheSoundButtonsShowWhatTheSoundManagerMadeOfTheStoredValue) {
    using Morrowgate::KestroCasino::AudioManager;
    struct Case {
        std::string stored;
        bool mutedBefore;
        bool muted;
    };
    const Case cases[] = {
        {"0", false, true},     {" 0", false, true},  {"0 ", false, true},   {"+0", false, true},
        {"\t-0\r\n", false, true}, {"1", true, false},   {" 1", true, false},   {"+1", true, false},
        {"7", true, false},     {"off", true, true},  {"off", false, false}, {"", true, true},
        {"0x0", false, false},  {"1.0", true, true},  {"1,0", true, true},   {"99999999999", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.stored + "', muted before: " + std::to_string(c.mutedBefore));
        AudioManager::Instance()->SetMute(c.mutedBefore);
        nlohmann::json values = nlohmann::json::array({{{"key", "settings.audio"}, {"value", c.stored}}});
        http->QueueAnswer(Platform::Net::HttpVerb::Post, "/getalluserdata", 200,
                          nlohmann::json{{"msg", "ok"}, {"values", values}}.dump());
        app->FetchUserData();
        http->CompleteAll();
        ASSERT_TRUE(RunUntil([&] { return app->IsUserDataLoaded(); }));
        EXPECT_EQ(AudioManager::Instance()->IsMuted(), c.muted);
        SettingsDialog* dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->soundOnButton->ActiveSelf(), !c.muted);
        EXPECT_EQ(dialog->soundOffButton->ActiveSelf(), c.muted);
        popups->CloseActiveDialogsByName(DialogName::SETTINGS, true);
        Frames(2);
    }
}

} // namespace
} // namespace AppTests
