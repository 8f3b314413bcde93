/*
 * Brings up the application with a known player, server configuration and settings dialog, so that
 * a test only has to open the dialog and act on it. A derived class picks the build and login type
 * through TheBuild(), and SetUp turns them into the asset flags and login answer before the
 * application is made. The configuration then travels the usual road, as a queued HTTP answer that
 * FetchServerConfig takes in. The user data, social SDK, browser and clipboard are shared by the
 * whole process, so SetUp and TearDown put them back between tests.
 */
#pragma once
// The settings dialog over the application object, for the settings dialog's tests.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppFixture.h"
#include "app/FacebookHandler.h"
#include "platform/sdk/Clipboard.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/SystemBrowser.h"
#include "server/api/KeyValueStoreAPI.h"
#include "ui/settings/LobbyLoginType.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTemplates.h"

namespace AppTests {

using Morrowgate::KestroCasino::LoginType;
namespace Browser = Platform::Sdk::SystemBrowser;
using UserDataDict = decltype(Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict);

// Answers with whatever type holds at the moment of the call, so a test decides the login type
// without any real sign-in.
class FixedLoginType : public Morrowgate::KestroCasino::LobbyLoginTypeLink {
public:
    LoginType type = LoginType::Guest;
    LoginType CurrentLoginType() const override { return type; }
};

// Builds one configuration group in the server's form: a name, and a list of Key and Value
// objects. Group("x", {{"a", "1"}}) gives {"_id":"x","Name":"x","Data":[{"Key":"a","Value":"1"}]}.
// Data starts as an explicit array, so a group without pairs holds [] and not null.
inline nlohmann::json Group(const std::string& name, const std::vector<std::pair<std::string, std::string>>& pairs) {
    nlohmann::json data = nlohmann::json::array();
    for (const auto& [key, value] : pairs) data.push_back({{"Key", key}, {"Value", value}});
    return {{"_id", name}, {"Name", name}, {"Data", data}};
}

// A signed-in player with a loyalty tier, the "url_links" and "account_deletion" groups loaded,
// and the settings dialog's template and popup entry; the build and login type come from TheBuild().
struct Build {
    bool production;
    LoginType login;
};

class SettingsFixture : public AppFixture {
protected:
    virtual Build TheBuild() const = 0;

    void SetUp() override {
        // TheBuild() is virtual and pure here, so it can be called from SetUp but not from a
        // constructor. The asset, the extra popup entries and the templates are all filled in
        // before the base SetUp runs.
        asset.IsProductionEnvironment = TheBuild().production;
        asset.TwitterURL = "https://social.test/twitter";
        asset.FacebookURL = "https://social.test/facebook";
        asset.InstagramURL = "http://social.test/instagram"; // not https: refused
        extraEntries = SettingsTemplates::Entries();
        SettingsTemplates::Register(engine);
        AppFixture::SetUp();
        Browser::Clear();
        Platform::Sdk::Clipboard::Clear();
        // Swapping with an empty temporary clears the static dictionary, so a sound setting stored
        // by one test is not read by the next.
        UserDataDict().swap(Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict);
        login.type = TheBuild().login;
        MakeApp();
        nlohmann::json groups = nlohmann::json::array();
        groups.push_back(Group("cache_setup", {{"GP_min_version", "1"}, {"timeout_threshold_seconds", "600"},
                                               {"GP_cache_clear_int", "0"}}));
        // The self-exclusion page is given a script address so that its button has something to
        // refuse.
        groups.push_back(Group("url_links", {{"terms_of_service", "https://legal.test/terms"},
                                             {"privacy_policy", "https://legal.test/privacy"},
                                             {"responsible_play", "https://legal.test/play"},
                                             {"self_exclusion", "javascript:alert(1)"},
                                             {"support", "https://help.test/support"},
                                             {"twitter", "-"}, {"facebook", "-"}, {"instagram", "-"},
                                             {"delete_account", "https://help.test/delete"}}));
        groups.push_back(Group("account_deletion", {{"enabled_gp", "true"}, {"enabled_amz", "false"}}));
        // The answer is queued before the fetch, and AnswerRequests then delivers it, so the
        // groups are loaded before any dialog opens.
        http->QueueAnswer(Platform::Net::HttpVerb::Get, "/config/group/all", 200, groups.dump());
        app->FetchServerConfig(nullptr, nullptr);
        AnswerRequests();
        App::UserInfoRecord user;
        // The space and the ampersands in the id, name and tier are there on purpose: the id
        // becomes p+1%262 in a query, and without escaping its "2" would break off into a separate
        // pair.
        user.ID = "p 1&2";
        user.Username = "Ann Lee";
        user.LoyaltyTier.emplace();
        user.LoyaltyTier->Rank = 3;
        user.LoyaltyTier->Name = "Gold & Co";
        app->SetUserInfo(user);
        // Drops what starting up reported, so a test sees its own events only.
        analytics.Clear();
    }
    void TearDown() override {
        // The handler goes first, then the SDK gets an empty script and starts over, so no login
        // or log-out behaviour outlives the test.
        Morrowgate::KestroCasino::FacebookHandler::ResetInstance();
        Platform::Sdk::FacebookSdk::SetScript({});
        Platform::Sdk::FacebookSdk::Reset();
        AppFixture::TearDown();
        UserDataDict().swap(Ostrel::GameHub::GameService::KeyValueStoreAPI::UserDataDict);
    }

    SettingsDialog* OpenSettings() {
        // The opening animation is skipped and two frames are run so that the dialog is active
        // when it is looked up. The result is null if it did not open, so callers assert on it,
        // and it is valid only until the dialog closes.
        popups->CreatePopup(DialogName::SETTINGS, {.skipAnim = true});
        Frames(2);
        return dynamic_cast<SettingsDialog*>(popups->GetActiveDialog(DialogName::SETTINGS));
    }
    // The ui_action and fb_api_call events the publisher received, as "name|se1|se2|se3".
    std::vector<std::string> UiActions() const {
        std::vector<std::string> out;
        for (const auto& line : analytics.tap.Publisher()) {
            if (line.rfind("ui_action|", 0) != 0 && line.rfind("fb_api_call|", 0) != 0) continue;
            size_t end = 0;
            // Moves to the fourth bar and cuts there, so "fb_api_call|LogOut|True||x" gives
            // "fb_api_call|LogOut|True|", with the closing bar standing for an empty third value.
            // A line with fewer bars stops at npos and is kept whole; without that test, end + 1
            // would wrap to zero and the search would start again.
            for (int bars = 0; bars < 4 && end != std::string::npos; ++bars) end = line.find('|', end + 1);
            out.push_back(line.substr(0, end));
        }
        return out;
    }

    FixedLoginType login;
};

} // namespace AppTests
