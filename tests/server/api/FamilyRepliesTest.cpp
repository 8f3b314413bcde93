// The irregular parts of the families: the kept configuration groups and their callbacks, the
// sign-in body made from the device, the store log line, and replies that are not plain records.
#include <gtest/gtest.h>

#include "framework/core/AppInfo.h"

#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "server/api/Families.h"
#include "server/core/GameServiceFixture.h"

using namespace Ostrel::GameHub;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpVerb;
using TestSupport::CallOutcome;
using GS = GameService;

namespace {

// Runs the service on a fake HTTP client, so that a test decides what is answered and when.
class FamilyRepliesTest : public TestSupport::GameServiceFixture {
protected:
    // In this mode requests wait until the test completes them, which lets several calls be under
    // way at once. The test keeps its own pointer to queue answers and count waiting requests
    // after the service has been given the client.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    // The current device belongs to the whole process, so it is remembered here and put back in
    // TearDown; otherwise a change would reach later tests.
    Platform::DeviceInfo savedDevice = Platform::DeviceInfo::Current();

    void SetUp() override {
        // Set before the root starts, so that the fake client is already in place when the service
        // comes up.
        UseHttpClient(http);
        StartRoot("http://hub.test");
    }
    void TearDown() override {
        Platform::DeviceInfo::SetCurrent(savedDevice);
        // An override replaces the base version, so the base clean-up has to be called by hand.
        GameServiceFixture::TearDown();
    }

    // Answers every waiting request and runs frames until `done` holds.
    template <class Pred>
    void Answer(Pred done) {
        // Completes only the requests waiting at this moment. One that a callback starts during
        // the frames below stays pending and needs another Answer.
        http->CompleteAll();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(RunUntil(done)) << "no callback arrived";
    }
};

// Two groups share the name "vault" and differ in id, so a lookup shows which one it picked. The
// third has no data member at all and must still be read.
constexpr const char* kGroups =
    R"([{"_id":"1","name":"vault","data":[{"key":"a","value":"first"}]},{"_id":"2","name":"vault","data":[]},
        {"_id":"3","name":"cache_setup"}])";

// Counts successes and keeps the failure texts in order. The callbacks it hands out hold a pointer
// to it, so it must stay alive until the last of them has run.
struct FetchRecorder {
    int successes = 0;
    std::vector<std::string> failures;
    GS::ConfigAPI::FetchSuccess Success() {
        return [this] { ++successes; };
    }
    GS::ConfigAPI::FetchFail Fail() {
        return [this](const std::string& text) { failures.push_back(text); };
    }
};

TEST_F(FamilyRepliesTest, ConfigGroupsAreKeptAndFoundByExactNameFirstMatchFirst) {
    // Before the first fetch a lookup gives an empty result rather than an error.
    EXPECT_FALSE(service.Config->GetConfigGroupByName("vault")) << "nothing before a fetch";
    http->QueueAnswer(HttpVerb::Get, "/config/group/all", 200, kGroups);
    FetchRecorder fetch;
    service.Config->FetchConfigGroups(fetch.Success(), fetch.Fail());
    Answer([&] { return fetch.successes > 0; });
    EXPECT_TRUE(fetch.failures.empty());

    auto vault = service.Config->GetConfigGroupByName("vault");
    ASSERT_TRUE(vault);
    EXPECT_EQ(vault->Id, "1");
    EXPECT_FALSE(service.Config->GetConfigGroupByName("Vault")) << "names are compared with case";
    EXPECT_EQ(service.Config->GetConfigGroupByName("cache_setup")->Id, "3");
    EXPECT_FALSE(service.Config->GetConfigGroupByName("missing"));
}

TEST_F(FamilyRepliesTest, OverlappingFetchesBothReportToTheLaterCallbacks) {
    // Both answers are queued for the same route and are used in order: the first request gets the
    // groups, the second the error.
    http->QueueAnswer(HttpVerb::Get, "/config/group/all", 200, kGroups);
    http->QueueAnswer(HttpVerb::Get, "/config/group/all", 500, R"({"msg":"down"})");
    FetchRecorder first, second;
    service.Config->FetchConfigGroups(first.Success(), first.Fail());
    service.Config->FetchConfigGroups(second.Success(), second.Fail());
    // The service keeps a single pair of callbacks, and the second fetch replaces the first pair.
    // Both results therefore land in the second recorder, one success and one failure, which makes
    // 2.
    Answer([&] { return second.successes + second.failures.size() == 2; });
    // Runs a few more frames so that a callback wrongly sent to the first recorder has time to
    // show up.
    Frames(3);
    EXPECT_EQ(first.successes, 0);
    EXPECT_TRUE(first.failures.empty());
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(second.failures, std::vector<std::string>{"down"}) << "the failure text is passed on unchanged";
    EXPECT_TRUE(service.Config->GetConfigGroupByName("vault")) << "a failed fetch keeps the last list";
}

TEST_F(FamilyRepliesTest, AFetchStartedFromTheSuccessCallbackReplacesItSafely) {
    http->QueueAnswer(HttpVerb::Get, "/config/group/all", 200, kGroups);
    http->QueueAnswer(HttpVerb::Get, "/config/group/all", 200, "[]");
    FetchRecorder again;
    int outer = 0;
    // This callback starts another fetch while it is itself running, and that fetch replaces the
    // kept callbacks. The running one has to stay intact until it returns, because it still uses
    // what it captured.
    service.Config->FetchConfigGroups(
        [&] {
            ++outer;
            EXPECT_TRUE(service.Config->GetConfigGroupByName("vault")) << "the list is kept before the callback";
            service.Config->FetchConfigGroups(again.Success(), again.Fail());
        },
        {});
    // Waits until the inner request is pending. The first round of answers cannot cover it, as it
    // does not exist until the outer callback runs, so the next line answers it separately.
    Answer([&] { return outer == 1 && http->PendingCount() == 1; });
    Answer([&] { return again.successes == 1; });
    EXPECT_EQ(outer, 1);
    EXPECT_FALSE(service.Config->GetConfigGroupByName("vault")) << "an empty reply empties the kept list";
}

// The name is also used as the test name, so it may hold only letters, digits and underscores. The
// platform is the expected answer, not an input.
struct DeviceCase {
    std::string name;
    std::string manufacturer;
    std::string platform;
};

// Found by googletest through the type's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

// Needs no service or HTTP client: the tests build sign-in requests and look at the JSON written
// from them.
class AuthRequestDeviceTest : public ::testing::TestWithParam<DeviceCase> {
protected:
    Platform::DeviceInfo saved = Platform::DeviceInfo::Current();
    void TearDown() override {
        Platform::DeviceInfo::SetCurrent(saved);
        // The app information keeps its answers once asked. Without this call a later test would
        // still see the platform of the device set here.
        Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    }
};

TEST_P(AuthRequestDeviceTest, SignInBodyDescribesTheDeviceWithOneIdentifierOfThePlatform) {
    // Starts from the real device, so that fields not set below keep plausible values.
    auto device = saved;
    device.manufacturer = GetParam().manufacturer;
    device.model = "Pixel 9";
    device.operatingSystem = "Android OS 15 / API-35";
    device.deviceId = "0123456789abcdef";
    Platform::DeviceInfo::SetCurrent(device);
    // Answers kept from an earlier test would otherwise hide the device just set.
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();

    using Auth = GS::UserAPI::AuthRequest;
    Auth::AppleInfo apple;
    apple.idToken = "id";
    // Covers a guest, an Apple and a Facebook sign-in, since the device part must be the same
    // whichever way the user signs in.
    for (const Auth& request : {Auth(std::nullopt), Auth(apple), Auth(Auth::FacebookInfo{"tok", 10, "sr", "fb"})}) {
        auto body = nlohmann::json::parse(Ostrel::Json::Write(request));
        EXPECT_EQ(body["leaderboardEnabled"], true);
        EXPECT_EQ(body["platform"], GetParam().platform);
        EXPECT_FALSE(body.contains("userID")) << "set by the caller only";
        const auto& desc = body["deviceDesc"];
        EXPECT_EQ(desc["os"], "Android OS 15 / API-35");
        EXPECT_EQ(desc["deviceModel"], "Pixel 9");
        EXPECT_EQ(desc["manufacturer"], "Pixel 9");
        // Must hold before the first entry is read by index below.
        ASSERT_EQ(desc["deviceID"].size(), 1u);
        // A list of name and value pairs in braces becomes a JSON object. The extra parentheses
        // keep the macro from splitting its arguments at the commas inside the braces.
        EXPECT_EQ(desc["deviceID"][0], (nlohmann::json{{"type", GetParam().platform}, {"id", "0123456789abcdef"}}));
        EXPECT_EQ(body.contains("facebook"), request.Facebook.has_value());
        EXPECT_EQ(body.contains("apple"), request.Apple.has_value());
    }
    EXPECT_FALSE(nlohmann::json::parse(Ostrel::Json::Write(Auth(std::nullopt))).contains("facebook"));
    EXPECT_FALSE(nlohmann::json::parse(Ostrel::Json::Write(Auth(apple))).contains("facebook"));
}

// The platform is the app's one answer, asked of the device once: a later change of the device
// does not split the sign-in body from the rest of the app.
TEST_F(AuthRequestDeviceTest, ThePlatformAndIdentifierComeFromTheAppInformation) {
    // This test shares the parameterised fixture but has no parameter, so GetParam must not be
    // called here.
    auto device = saved;
    device.manufacturer = "Google";
    device.deviceId = "install-1";
    Platform::DeviceInfo::SetCurrent(device);
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    // Does more than check: asking now makes the app information settle on its answer while the
    // device is still a Google one. The switch to Amazon below comes without forgetting that
    // answer, so the body must still say "android".
    ASSERT_FALSE(Ostrel::Core::AppInfo::IsAmazonPlatform());
    device.manufacturer = "Amazon";
    Platform::DeviceInfo::SetCurrent(device);

    auto body = nlohmann::json::parse(Ostrel::Json::Write(GS::UserAPI::AuthRequest(std::nullopt)));
    EXPECT_EQ(body["platform"], "android");
    EXPECT_EQ(body["deviceDesc"]["deviceID"][0],
              (nlohmann::json{{"type", "android"}, {"id", Ostrel::Core::AppInfo::DeviceUniqueIdentifier()}}));
}

// The third case shows that the manufacturer is compared without regard to case.
INSTANTIATE_TEST_SUITE_P(Devices, AuthRequestDeviceTest, ::testing::Values(
    DeviceCase{"Android", "Google", "android"},
    DeviceCase{"Amazon", "Amazon", "amazon"},
    DeviceCase{"AmazonInOtherCase", "AMAZON", "amazon"}),
    [](const auto& info) { return info.param.name; });

TEST_F(FamilyRepliesTest, AuthGoesToTheVersionedPath) {
    CallOutcome<GS::UserAPI::AuthResponse> outcome;
    http->QueueAnswer(HttpVerb::Post, "/auth/v4", 200, R"({"hmac":"h","userid":"u","errorCode":0})");
    service.User->Auth(GS::UserAPI::AuthRequest(std::nullopt), outcome.Success(), outcome.Fail());
    Answer([&] { return outcome.Calls() > 0; });
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->Hmac, "h");
    EXPECT_EQ(outcome.record->UserId, "u");
}

TEST_F(FamilyRepliesTest, StoreListLogsTheStoreAndOnlyAShortenedUserId) {
    // Must exist before the call, because it is what records the line logged by it.
    Platform::Log::Capture log;
    const std::string userId = "5f1c2b3a4d5e6f7a8b9c0d1e";
    // No answer is queued and no frames are run, so the line has to be logged during the call
    // itself.
    service.Store->StoreList({userId, "GooglePlay"}, {}, {});
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Info, "StoreList: GooglePlay. ID: ****0d1e"));
    EXPECT_FALSE(log.Contains(userId));
    // The first eight characters are looked for as well, so a line that cut the id at the wrong
    // end would also fail.
    EXPECT_FALSE(log.Contains(userId.substr(0, 8)));
}

TEST_F(FamilyRepliesTest, RepliesThatAreNotRecordsReachTheirCallbacks) {
    // Each answer is tied to a verb and a path, so the replies cannot be mixed up although all
    // five calls wait together.
    http->QueueAnswer(HttpVerb::Post, "/purchase", 200, R"({"message":"ok","errorCode":0,"coins":5000})");
    http->QueueAnswer(HttpVerb::Post, "/rewards_ad_request", 200, R"([1,"two",{"three":3}])");
    // The reply is a bare JSON string including its quotes; the callback receives the text without
    // them.
    http->QueueAnswer(HttpVerb::Post, "/challengemodule/claimChallengeReward", 200, R"("claimed")");
    http->QueueAnswer(HttpVerb::Get, "/loyalty/tiers", 200,
                      R"([{"id":"g","loyaltyPoints":500},{"id":"b","loyaltyPoints":0}])");
    http->QueueAnswer(HttpVerb::Post, "/offers", 200, R"([{"_id":"s","name":"Main"}])");

    CallOutcome<GS::StoreAPI::PurchaseResponse> purchase;
    CallOutcome<Ostrel::Json::Document> video;
    CallOutcome<std::string> claim;
    CallOutcome<GS::LoyaltyAPI::LoyaltyTiersResponse> tiers;
    CallOutcome<std::vector<GS::StoreAPI::StoreInfo>> offers;
    service.Store->PurchaseSuccessConfirmation({}, purchase.Success(), purchase.Fail());
    service.RewardAds->RewardedAdRequest({}, video.Success(), video.Fail());
    service.DailyChallenge->ClaimDailyChallenge("h", claim.Success(), claim.Fail());
    service.Loyalty->LoyaltyTiers(tiers.Success(), tiers.Fail());
    service.Store->StoreList({}, offers.Success(), offers.Fail());
    Answer([&] { return purchase.Calls() + video.Calls() + claim.Calls() + tiers.Calls() + offers.Calls() == 5; });

    ASSERT_TRUE(purchase.record) << purchase.failure;
    // The purchase reply is read by member name rather than through fixed fields, so values of
    // different types stand side by side in it.
    EXPECT_EQ(purchase.record->at("message"), "ok");
    EXPECT_EQ(purchase.record->at("errorCode"), 0);
    ASSERT_TRUE(video.record) << video.failure;
    EXPECT_EQ(*video.record, nlohmann::json::parse(R"([1,"two",{"three":3}])"));
    EXPECT_EQ(claim.record, "claimed");
    ASSERT_TRUE(tiers.record) << tiers.failure;
    ASSERT_EQ(tiers.record->size(), 2u);
    // Each tier adds a line break and its points, so 500 and then 0 give "\n500\n0". Sorting by
    // points would give "\n0\n500" and fail.
    EXPECT_EQ(tiers.record->ToString(), "\n500\n0") << "handed over in reply order";
    ASSERT_TRUE(offers.record);
    EXPECT_EQ(offers.record->at(0).StoreName, "Main");
    // The reply names no packages, and the record then holds an empty list.
    EXPECT_TRUE(offers.record->at(0).Packages.empty());
}

TEST_F(FamilyRepliesTest, AReplyOfTheWrongShapeFailsInsteadOfCrashing) {
    // All three answers have status 200, so the failures can only come from reading the body: a
    // list instead of an object, an object instead of a list, and an object instead of text.
    http->QueueAnswer(HttpVerb::Post, "/purchase", 200, R"(["not","an","object"])");
    http->QueueAnswer(HttpVerb::Get, "/loyalty/tiers", 200, R"({"tiers":[]})");
    http->QueueAnswer(HttpVerb::Post, "/challengemodule/claimChallengeReward", 200, R"({"claimed":true})");
    CallOutcome<GS::StoreAPI::PurchaseResponse> purchase;
    CallOutcome<GS::LoyaltyAPI::LoyaltyTiersResponse> tiers;
    CallOutcome<std::string> claim;
    service.Store->PurchaseSuccessConfirmation({}, purchase.Success(), purchase.Fail());
    service.Loyalty->LoyaltyTiers(tiers.Success(), tiers.Fail());
    service.DailyChallenge->ClaimDailyChallenge("h", claim.Success(), claim.Fail());
    Answer([&] { return purchase.Calls() + tiers.Calls() + claim.Calls() == 3; });
    EXPECT_EQ(purchase.failures, 1);
    EXPECT_EQ(tiers.failures, 1);
    EXPECT_EQ(claim.failures, 1);
    // Checks only that some text arrives, leaving its wording open.
    EXPECT_FALSE(purchase.failure.empty());
}

} // namespace
