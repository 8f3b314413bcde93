// The loyalty controller over the application object and a scripted game-hub server whose
// answers the test releases one by one: set-up and reset, failed and malformed answers, answers
// that arrive after a reload, and the profile dialog reading the tier through its link.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "framework/core/OstrelManager.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/ui/SkeletonAnimation.h"
#include "rewards/loyalty/LoyaltyController.h"
#include "server/core/GameServiceFixture.h"
#include "support/AppSettingsEnv.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"
#include "ui/profile/PlayerProfileDialog.h"
#include "ui/profile/ProfileTemplates.h"

namespace {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::LoyaltyController;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpVerb;

// The base address handed to StartRoot; the two paths below are what requests are matched by, both
// when answers are queued and when they are counted.
constexpr const char* kServer = "https://hub.test";
constexpr const char* kInfo = "/loyalty/loyaltyInfo";
constexpr const char* kTiers = "/loyalty/tiers";

// Builds the body of a successful information answer. The tier id is derived from the name, so
// "Silver" gives "Silver-id".
std::string InfoAnswer(const std::string& tier, int points, bool active = true) {
    return nlohmann::json{{"loyaltyActive", active},
                          {"points", points},
                          {"loyaltyTierId", tier + "-id"},
                          {"loyaltyTierName", tier},
                          {"rewards", nlohmann::json::array()}}
        .dump();
}

// Deliberately out of order: by points the tiers are Bronze 0, Silver 1000, Gold 5000, which is
// neither the order given here nor the alphabetical one.
const char* const kTiersAnswer = R"([{"id":"g","loyaltyPoints":5000,"name":"Gold"},
                                     {"id":"b","loyaltyPoints":0,"name":"Bronze"},
                                     {"id":"s","loyaltyPoints":1000,"name":"Silver"}])";

// Starts every test with the player of "hash-A" signed in and a controller that has sent nothing
// yet. Requests wait in the fake client until a test releases them, so a test can change the
// session or destroy the controller between request and answer.
class LoyaltyControllerTest : public TestSupport::GameServiceFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // SetCurrent returns the settings it replaces; they are kept so that TearDown can put them
        // back for tests that run later in the process.
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        // Done before StartRoot, so the server side starts with the fake client in place.
        UseHttpClient(http);
        StartRoot(kServer);
        SystemDialogTemplates::Register(engine);
        ProfileTemplates::Register(engine);
        popups = PopupSceneSetup::Build({.extraEntries = ProfileTemplates::Entries(), .withLoadingScreen = false});
        App::Initialize();
        app = App::Instance();
        // A failed assertion here leaves SetUp at once. GoogleTest then skips the test body but
        // still runs TearDown, which is why TearDown checks both pointers.
        ASSERT_NE(app, nullptr);
        app->SetAuthHash("hash-A");
        loyalty = LoyaltyController::Instance();
        ASSERT_NE(loyalty, nullptr);
        Frames(1);
    }
    // Undoes SetUp: the objects are destroyed and given a frame while the test's settings are
    // still current, and only then are the previous settings restored and the base fixture torn
    // down.
    void TearDown() override {
        if (loyalty) loyalty->Object().Destroy();
        if (app) app->Object().Destroy();
        Frames(1);
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        GameServiceFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    int Sent(const std::string& path) const {
        int count = 0;
        // The comparison is evaluated first and adds 1 for a match, 0 otherwise. Requests still
        // waiting for their answer are counted as well.
        for (const auto& request : http->Requests()) count += FakeHttpClient::PathOf(request.url) == path;
        return count;
    }
    // Walks all requests and lets later ones overwrite earlier ones, so the result is the hash of
    // the newest information request.
    std::string LastInfoHash() const {
        std::string hash;
        for (const auto& request : http->Requests())
            if (FakeHttpClient::PathOf(request.url) == kInfo) hash = nlohmann::json::parse(request.body).value("hash", "");
        return hash;
    }
    // Releases the oldest waiting request (its queued answer) and lets the answer reach the
    // main thread.
    void ReleaseNext() {
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(http->CompleteNext());
        Settle();
    }
    void ReleaseAll() {
        http->CompleteAll();
        Settle();
    }
    // The condition is never true, so RunUntil uses up its whole limit of 20. Tests that expect
    // nothing to happen need this, as they have no event to wait for.
    void Settle() { RunUntil([] { return false; }, 20); }
    // Tells the two empty cases apart: "(no answer)" when the controller holds no answer, "(none)"
    // when it holds one without a tier name.
    std::string Tier() const {
        auto answer = loyalty->loyaltyResponse();
        return answer ? answer->loyaltyTierName.value_or("(none)") : "(no answer)";
    }

    // Shared with the server side through UseHttpClient, so the tests see the very requests that
    // the controller causes. OnDemand holds each one until it is completed.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    TestSupport::AppSettingsEnv appSettings;
    // Collects log entries for the tests to search; the default sink is switched off in SetUp.
    Platform::Log::Capture log;
    Morrowgate::KestroCasino::PopupManager* popups = nullptr;
    App* app = nullptr;
    // Not owned. A test that destroys the controller itself must set this to null, or TearDown
    // would use it again.
    LoyaltyController* loyalty = nullptr;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

// The plain run: both requests leave together, and the state changes only once their answers are
// released.
TEST_F(LoyaltyControllerTest, SetUpFillsTheAnswerAndTheSortedTiersAndMarksTheInformationComplete) {
    EXPECT_FALSE(loyalty->loyaltyResponse()) << "none before the first answer";
    EXPECT_EQ(loyalty->pointsLastOpen, -1);
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Silver", 1200));
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);

    loyalty->SetupLoyalty();
    EXPECT_EQ(Sent(kInfo), 1);
    EXPECT_EQ(Sent(kTiers), 1) << "both requests go at once";
    EXPECT_EQ(LastInfoHash(), "hash-A");
    // Both requests are sent but unanswered, so sending alone must not set the flag.
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);
    ReleaseAll();

    ASSERT_TRUE(loyalty->loyaltyResponse());
    EXPECT_EQ(Tier(), "Silver");
    EXPECT_EQ(loyalty->loyaltyResponse()->points, 1200);
    EXPECT_TRUE(loyalty->isLoyaltyInfoComplete);
    ASSERT_EQ(loyalty->loyaltyTiersResponse.size(), 3u);
    EXPECT_EQ(loyalty->loyaltyTiersResponse[0].name, "Bronze");
    EXPECT_EQ(loyalty->loyaltyTiersResponse[1].name, "Silver");
    EXPECT_EQ(loyalty->loyaltyTiersResponse[2].name, "Gold");
    // The hash was sent in the request body, as checked above, so this would catch a body written
    // to the log.
    EXPECT_FALSE(log.Contains("hash-A")) << "the session hash never reaches the log";
}

// Separates what belongs to the player, which is cleared at once, from the tier list, which
// survives the reset.
TEST_F(LoyaltyControllerTest, InitNewUserResetsThePlayerStateAndAsksAgain) {
    // Two distinct sprites, so comparing the pointers later shows that the default picture itself
    // was put back.
    auto picture = std::make_shared<Platform::UI::Sprite>();
    loyalty->defaultAvatar = picture;
    loyalty->avatar = std::make_shared<Platform::UI::Sprite>();
    // Any value other than -1 would do; it makes the reset visible.
    loyalty->pointsLastOpen = 700;
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Gold", 6000));
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    loyalty->SetupLoyalty();
    ReleaseAll();
    ASSERT_TRUE(loyalty->isLoyaltyInfoComplete);

    loyalty->InitNewUser();
    EXPECT_EQ(loyalty->avatar, picture) << "the default avatar again";
    EXPECT_EQ(loyalty->pointsLastOpen, -1);
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);
    // Checked before the new answers are released: the clearing must not wait for the server.
    EXPECT_FALSE(loyalty->loyaltyResponse()) << "the previous player's tier is not shown to the next one";
    EXPECT_EQ(loyalty->loyaltyTiersResponse.size(), 3u) << "the tiers are the server's, not the player's";
    // One request of each kind from SetupLoyalty and one from InitNewUser.
    EXPECT_EQ(Sent(kInfo), 2);
    EXPECT_EQ(Sent(kTiers), 2);

    // Queued after InitNewUser has already sent its requests, which works because those are still
    // waiting to be completed.
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Bronze", 10));
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    ReleaseAll();
    EXPECT_EQ(Tier(), "Bronze");
    EXPECT_TRUE(loyalty->isLoyaltyInfoComplete);
}

// One kind of bad answer, used for both requests. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct BadAnswerCase {
    const char* name;
    int status;
    const char* body;
};

class LoyaltyBadAnswerTest : public LoyaltyControllerTest, public ::testing::WithParamInterface<BadAnswerCase> {};

// Covers error statuses as well as status 200 with an unusable body: no JSON at all, JSON with
// wrong types, a bare null that parses but holds no data, and an object cut off before its closing
// brace.
const BadAnswerCase kBadAnswers[] = {
    {"ServerError", 500, R"({"msg":"loyalty is down"})"},
    {"Refused", 401, R"({"msg":"Invalid session"})"},
    {"NotJson", 200, "<html>gateway</html>"},
    {"WrongShape", 200, R"({"loyaltyActive":"yes","points":{"a":1}})"},
    {"Null", 200, "null"},
    {"Truncated", 200, R"({"loyaltyActive":true,"points":12)"},
};

// Runs once per entry above, in two stages: first with nothing stored, then on top of a good
// answer.
TEST_P(LoyaltyBadAnswerTest, KeepsTheInformationIncompleteAndTheSessionsEarlierAnswer) {
    const auto& bad = GetParam();
    // Before any answer: nothing lands, nothing breaks.
    http->QueueAnswer(HttpVerb::Post, kInfo, bad.status, bad.body);
    http->QueueAnswer(HttpVerb::Get, kTiers, bad.status, bad.body);
    loyalty->SetupLoyalty();
    ReleaseAll();
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);
    EXPECT_FALSE(loyalty->loyaltyResponse());
    EXPECT_TRUE(loyalty->loyaltyTiersResponse.empty());
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "LoyaltyController")) << "the failure is logged";

    // After a good answer of the same session: a bad refresh keeps it.
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Silver", 1500));
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    // Also shows that the earlier failure does not block a later request of the same session.
    loyalty->SetupLoyalty();
    ReleaseAll();
    ASSERT_TRUE(loyalty->isLoyaltyInfoComplete);
    http->QueueAnswer(HttpVerb::Post, kInfo, bad.status, bad.body);
    http->QueueAnswer(HttpVerb::Get, kTiers, bad.status, bad.body);
    loyalty->SetupLoyalty();
    ReleaseAll();
    // Tier and tier list are those of the good answer: a failed refresh must neither clear nor
    // partly overwrite them.
    EXPECT_EQ(Tier(), "Silver");
    EXPECT_EQ(loyalty->loyaltyTiersResponse.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Answers, LoyaltyBadAnswerTest, ::testing::ValuesIn(kBadAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a session both entry points must stop before the network and leave a warning.
TEST_F(LoyaltyControllerTest, WithNobodySignedInNothingIsRequested) {
    // Replaces the session that SetUp signed in.
    app->SetAuthHash("");
    loyalty->SetupLoyalty();
    loyalty->InitNewUser();
    // Counts requests to every path, over both calls together.
    EXPECT_EQ(http->Requests().size(), 0u);
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Warning, "nobody is signed in"));
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);
}

// A reload between request and answer: the previous player's answers, whether they come before
// or after the next player's own request, never land on the next player.
TEST_F(LoyaltyControllerTest, AnAnswerForThePreviousPlayerDoesNotLandAfterAReload) {
    // Answers are queued per verb and path and used in order, so the three information answers go
    // to A's load, the reset and B's load. Both Gold answers belong to A; if one landed after the
    // change of player, Tier() would give it away.
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Gold", 9000));   // A's lobby load
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Gold", 9000));   // the reset, still A's session
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Bronze", 20));   // B's lobby load
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);

    loyalty->SetupLoyalty();   // A's lobby load; no answer yet
    // Sends a second pair while the first is still waiting. The session is still A's, so four
    // requests for A are now open.
    loyalty->InitNewUser();    // a reload to the title
    EXPECT_EQ(LastInfoHash(), "hash-A");
    app->SetAuthHash("hash-B"); // the next player signed in
    ReleaseNext();              // A's first answer arrives now
    // Each load sent two requests, so two releases complete one load: these two finish A's lobby
    // load, the next two the reset.
    ReleaseNext();
    EXPECT_FALSE(loyalty->loyaltyResponse()) << "A's answer landed on B";
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);
    ReleaseNext();              // the reset's answer, also for A's session
    ReleaseNext();
    // This request was newer than A's lobby load, so dropping only answers to superseded requests
    // would not be enough; the session has to match as well.
    EXPECT_FALSE(loyalty->loyaltyResponse()) << "the reset's answer for A landed on B";
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);

    loyalty->SetupLoyalty();   // B's lobby load
    EXPECT_EQ(LastInfoHash(), "hash-B");
    ReleaseAll();
    // B's own answer is accepted, so the earlier drops did not leave the controller refusing
    // everything.
    EXPECT_EQ(Tier(), "Bronze");
    EXPECT_TRUE(loyalty->isLoyaltyInfoComplete);
}

// Here A's answer has already been stored when the player changes, unlike the test above, where it
// is still on its way.
TEST_F(LoyaltyControllerTest, AnAnswerOfThePreviousSessionIsDroppedWhenTheNextSessionAsks) {
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Gold", 9000));
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    // B's information request fails on purpose. A successful one would overwrite A's answer and
    // hide that it had been kept.
    http->QueueAnswer(HttpVerb::Post, kInfo, 503, R"({"msg":"busy"})");
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    loyalty->InitNewUser();     // the reset asks with A's session, before the next sign-in
    ReleaseAll();
    ASSERT_EQ(Tier(), "Gold") << "A is still the one signed in";

    app->SetAuthHash("hash-B");
    loyalty->SetupLoyalty();    // B's lobby load, whose answer fails
    // Nothing has been released for B yet, so SetupLoyalty itself must discard an answer that
    // belongs to another session.
    EXPECT_FALSE(loyalty->loyaltyResponse()) << "A's answer is not B's";
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);
    ReleaseAll();
    EXPECT_FALSE(loyalty->loyaltyResponse());
    // B's tier list did arrive, but without the player's information the flag must stay false.
    EXPECT_FALSE(loyalty->isLoyaltyInfoComplete);
}

// The requests outlive the controller that sent them, so their answers must not reach it any more.
TEST_F(LoyaltyControllerTest, AnswersOfADestroyedControllerAreDropped) {
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Gold", 9000));
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    loyalty->SetupLoyalty();
    loyalty->Object().Destroy();
    // Keeps TearDown from destroying the controller a second time.
    loyalty = nullptr;
    // Lets a frame pass after Destroy before the answers are released.
    Frames(1);
    ReleaseAll();
    // Adds no check of its own: the test passes by getting here without a crash or an earlier
    // failure.
    SUCCEED() << "no answer ran on the destroyed controller";
}

// Follows the tier from the server's answer through the controller to what the dialog displays.
TEST_F(LoyaltyControllerTest, TheProfileDialogShowsTheTierOfTheControllersAnswer) {
    http->QueueAnswer(HttpVerb::Post, kInfo, 200, InfoAnswer("Gold", 6000));
    http->QueueAnswer(HttpVerb::Get, kTiers, 200, kTiersAnswer);
    loyalty->SetupLoyalty();
    // The answer is in place before the dialog opens, so the dialog has to read existing state and
    // cannot rely on a later change.
    ReleaseAll();
    // Skips the opening animation, so two frames are enough before the dialog is examined.
    popups->CreatePopup(DialogName::PLAYER_PROFILE, {.skipAnim = true});
    Frames(2);
    // Gives null both when no such dialog is active and when it has another type; the assertion
    // below covers both.
    auto* dialog = dynamic_cast<PlayerProfileDialog*>(popups->GetActiveDialog(DialogName::PLAYER_PROFILE));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->vipOverlay, nullptr);
    // The overlay's skin is chosen by tier name, so "Gold" must match the name in the answer
    // exactly.
    EXPECT_EQ(dialog->vipOverlay->SkinName(), "Gold");
}

} // namespace
