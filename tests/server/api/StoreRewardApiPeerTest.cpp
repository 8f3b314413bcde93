// The store, vault and reward families against the simulator.
#include "server/api/FamilyPeerFixture.h"

#include <algorithm>

using TestSupport::CallOutcome;
using TestSupport::SimulatorAnswer;

namespace {

// Adds nothing to its base fixture, whose service, admin and Await the tests use. All but the last
// test sign in first, because the user id or hash from that reply identifies the player in the
// calls that follow.
class StoreRewardApiPeerTest : public TestSupport::FamilyPeerFixture {};

// The purchase is built from the offers reply, not from constants: the first package of the first
// store supplies the id and the SKU, and its coin amount is what the confirmation must report.
TEST_F(StoreRewardApiPeerTest, OffersLoadAndAPurchaseIsConfirmedByItsRuntimeStoreAnswer) {
    auto auth = SignIn();
    CallOutcome<std::vector<GS::StoreAPI::StoreInfo>> offers;
    service.Store->StoreList({auth.UserId, "Android"}, offers.Success(), offers.Fail());
    Await(offers);
    ASSERT_TRUE(offers.record) << offers.failure;
    ASSERT_FALSE(offers.record->empty());
    const auto& main = offers.record->front();
    EXPECT_EQ(main.StoreCode, "Android");
    // Stops the test before front() is called on an empty list, which would be undefined
    // behaviour.
    ASSERT_FALSE(main.Packages.empty());
    const auto& package = main.Packages.front();

    using Purchase = GS::StoreAPI::PurchaseSuccessConfirmationRequest;
    Purchase request;
    request.Store = "Android";
    request.UserId = auth.UserId;
    request.PackageId = package.PackageId;
    auto answer = std::make_shared<Purchase::AndroidStoreResponse>();
    // The SKU may be missing from an offer; it then goes out as empty text.
    answer->Sku = package.SKU.value_or("");
    answer->Token = "purchase-token";
    request.StoreResponse = answer;
    CallOutcome<GS::StoreAPI::PurchaseResponse> confirmed;
    service.Store->PurchaseSuccessConfirmation(request, confirmed.Success(), confirmed.Fail());
    Await(confirmed);
    ASSERT_TRUE(confirmed.record) << confirmed.failure;
    EXPECT_EQ(confirmed.record->at("message"), "ok");
    EXPECT_EQ(confirmed.record->at("errorCode"), 0);
    EXPECT_EQ(confirmed.record->at("coins"), package.Coins);

    // Reads the most recent request the simulator recorded, so no other call may come between the
    // confirmation and this line. Eight members means the four common ones plus the four Android
    // ones were sent.
    auto sent = nlohmann::json::parse(admin->Requests().back().body);
    EXPECT_EQ(sent["storeResponse"].size(), 8u);
    EXPECT_EQ(sent["storeResponse"]["token"], "purchase-token");
    EXPECT_EQ(sent["storeResponse"]["status"], "completed");
}

// Both calls are started before either is awaited. Each has its own outcome object, so the replies
// may arrive in either order.
TEST_F(StoreRewardApiPeerTest, PersistentSaleAndVaultDetails) {
    auto auth = SignIn();
    CallOutcome<GS::StoreAPI::PersistentSaleResponse> sale;
    service.Store->PersistentSale({auth.UserId, "Android"}, sale.Success(), sale.Fail());
    CallOutcome<GS::PiggyBankAPI::PiggyBankResponse> vault;
    service.PiggyBank->PiggyBankDetails(*auth.UserId, "Android", vault.Success(), vault.Fail());
    Await(sale);
    Await(vault);
    ASSERT_TRUE(sale.record) << sale.failure;
    // Checks the relation 0 < Price < OriginalPrice, so the simulator's prices can change without
    // breaking the test.
    EXPECT_GT(sale.record->Price, 0.0f);
    EXPECT_LT(sale.record->Price, sale.record->OriginalPrice);
    ASSERT_TRUE(vault.record) << vault.failure;
    EXPECT_TRUE(vault.record->Eligible);
    EXPECT_EQ(vault.record->ErrorCode, 0);
}

// The second claim starts only after the first was answered, since the test depends on which one
// the server sees first. A repeated claim still arrives as a normal record and differs in its
// message, not through the failure callback.
TEST_F(StoreRewardApiPeerTest, CampaignClaimsOnceThenAnswersWithAnotherMessage) {
    auto auth = SignIn();
    CallOutcome<GS::CampaignAPI::ClaimCampaignResponse> first, second;
    service.Campaign->ClaimCampaign({"welcome", *auth.Hmac, "android"}, first.Success(), first.Fail());
    Await(first);
    service.Campaign->ClaimCampaign({"welcome", *auth.Hmac, "android"}, second.Success(), second.Fail());
    Await(second);
    ASSERT_TRUE(first.record && first.record->campaign);
    EXPECT_EQ(first.record->message, "ok");
    EXPECT_GT(first.record->campaign->numCoins, 0);
    ASSERT_TRUE(second.record);
    EXPECT_NE(second.record->message, "ok");
}

// Seven calls run side by side, and each is awaited before any reply is examined.
TEST_F(StoreRewardApiPeerTest, BonusesWheelLoyaltyAndChallengeReplies) {
    auto auth = SignIn();
    CallOutcome<GS::DailyBonusAPI::DailyBonusResponse> bonus;
    CallOutcome<GS::SpinWheelAPI::SetupWheelResponse> setup;
    CallOutcome<GS::SecondaryBonusAPI::ClaimSecondaryBonusResponse> timed;
    CallOutcome<GS::LoyaltyAPI::LoyaltyResponse> loyalty;
    CallOutcome<GS::LoyaltyAPI::LoyaltyTiersResponse> tiers;
    CallOutcome<Ostrel::Json::Document> video;
    CallOutcome<std::string> claim;
    service.DailyBonus->DailyBonus({auth.Hmac, 0, "daily"}, bonus.Success(), bonus.Fail());
    service.SpinWheel->SetupWheel({auth.Hmac, 0, std::nullopt}, setup.Success(), setup.Fail());
    service.SecondaryBonus->ClaimSecondaryBonus({auth.Hmac}, timed.Success(), timed.Fail());
    service.Loyalty->LoyaltyInfo(*auth.Hmac, loyalty.Success(), loyalty.Fail());
    service.Loyalty->LoyaltyTiers(tiers.Success(), tiers.Fail());
    service.RewardAds->RewardedAdRequest({auth.Hmac, 500, "mobile_RVA"}, video.Success(), video.Fail());
    service.DailyChallenge->ClaimDailyChallenge(*auth.Hmac, claim.Success(), claim.Fail());
    Await(bonus);
    Await(setup);
    Await(timed);
    Await(loyalty);
    Await(tiers);
    Await(video);
    Await(claim);

    ASSERT_TRUE(bonus.record && bonus.record->WheelSetup) << bonus.failure;
    // The total must be the sum of the two parts, whatever amount the wheel gave.
    EXPECT_EQ(bonus.record->Total, bonus.record->SpinAmount + bonus.record->ReturnBonus);
    ASSERT_TRUE(setup.record && setup.record->DailyBonusWheelSetup) << setup.failure;
    EXPECT_FALSE(setup.record->DailyBonusWheelSetup->empty());
    // This reply carries its coins as text, so the comparison is with a string and not a number.
    EXPECT_EQ(timed.record->Coins, "2500");
    EXPECT_TRUE(loyalty.record->loyaltyActive);
    EXPECT_EQ(loyalty.record->loyaltyTierId, "bronze");
    ASSERT_TRUE(tiers.record);
    // Sorts a copy by the tier type's own ordering, so the check on the lowest tier does not
    // depend on the order of the reply.
    auto sorted = *tiers.record;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front().id, "bronze");
    ASSERT_TRUE(video.record);
    EXPECT_EQ((*video.record)["coins"], 500);
    // This call yields plain text instead of a record, and a refusal also comes through the
    // success callback. Comparing the optional directly fails if no text arrived.
    EXPECT_EQ(claim.record, "not claimable");
}

// Two events with the same name in one request must add up: 30 + 20 = 50, which also completes the
// first objective.
TEST_F(StoreRewardApiPeerTest, ChallengeProgressCountsEvents) {
    auto auth = SignIn();
    GS::DailyChallengeAPI::DailyChallengeEventRequest events;
    events.UserHash = auth.Hmac;
    events.Events = {{"spins", 30}, {"spins", 20}};
    CallOutcome<GS::DailyChallengeAPI::DailyChallengeProgressResponse> progress;
    service.DailyChallenge->DailyChallengeEvent(events, progress.Success(), progress.Fail());
    Await(progress);
    ASSERT_TRUE(progress.record && progress.record->Objectives) << progress.failure;
    EXPECT_EQ(progress.record->Objectives->at(0).Amount, 50);
    EXPECT_TRUE(progress.record->Objectives->at(0).Completed);
    EXPECT_EQ(progress.record->UserID, auth.UserId);
}

TEST_F(StoreRewardApiPeerTest, AnInjectedServerErrorReachesTheFailureCallback) {
    // The replacement route must be in place before the call is made. The msg member of its 503
    // body is the text that the failure callback receives.
    admin->Route("POST", "/offers", SimulatorAnswer::Json({{"msg", "maintenance"}}, 503));
    CallOutcome<std::vector<GS::StoreAPI::StoreInfo>> offers;
    service.Store->StoreList({"u", "Android"}, offers.Success(), offers.Fail());
    Await(offers);
    EXPECT_EQ(offers.failures, 1);
    EXPECT_EQ(offers.failure, "maintenance");
}

} // namespace
