// Reports carry the application object's profile and vault cohort.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "analytics/BrindelAnalyticsManager.h"

namespace {

using AppTests::AppFixture;
using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;

// SetUp makes the application object, so a test here starts with an object that has no user
// profile yet.
class AppAnalyticsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MakeApp();
    }
};

TEST_F(AppAnalyticsTest, ReportsCarryTheApplicationObjectsProfile) {
    // Sent before SetUserInfo, so this report has no profile to draw on and its fields come out as
    // dashes.
    BrindelAnalyticsManager::Instance()->DispatchLobbyReadyEvent();
    App::UserInfoRecord user;
    user.ID = "player-1";
    user.Coins = 5000;
    user.XpLevel = 4;
    user.FBUser = true;
    user.FbId = "fb-2";
    user.CreateAt = "2026-12-01T00:00:00Z";
    user.CurrentCohorts = std::vector<std::string>{"new", "spender"};
    app->SetUserInfo(user);
    ASSERT_NE(app->connectionHelper(), nullptr);
    app->connectionHelper()->Session_Id = "sess-9";
    // The profile and the session id are both set by now, so this second report can carry them.
    BrindelAnalyticsManager::Instance()->DispatchPurchaseInitializedFailEvent("busy", "5", "sale");
    const auto lines = analytics.tap.Publisher();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "lobby_ready|-|-|-|") << "no profile yet: no common data";
    EXPECT_NE(lines[1].find("&vault_cohort=-&coin_balance=5000&level=4&social_id=fb-2&session=sess-9&"), std::string::npos)
        << lines[1];
    // The creation time is reported as Unix seconds: 2026-12-01T00:00:00Z becomes 1796083200.
    EXPECT_NE(lines[1].find("&player_id=player-1&pid_createat=1796083200&"), std::string::npos) << lines[1];
    // The cohorts are joined with a comma, which is percent-encoded, so "new" and "spender" arrive
    // as new%2cspender.
    EXPECT_NE(lines[1].find("&player_cohorts=new%2cspender&"), std::string::npos) << lines[1];
}

} // namespace
