// When links run, and how the actions that wait for a dialog let the queue go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/router/RouterFixture.h"

namespace RouterTests {
namespace {

// Links enter through SpecializedDeeplinkHandler into a queue that moves on as frames run, and the
// tests read the posted events, requests, dialogs and launched games that come out. Actions that
// open a dialog or send a claim hold the queue. Several tests therefore put a vault link behind
// the action, because its VAULT_DEEPLINK event shows when the hold ended. A check made before a
// frame passes sees what a call does at once; one after Drained sees the finished queue.
constexpr const char* kVault = "kestro://deeplinking?action=vault";

// The description becomes the dialog's title. Points, coins and user message form its body, "50
// VIP Points, and 1000 Enjoy!", and the coins come back in the event that shows the chips.
constexpr const char* kCampaignAnswer = R"({"message":"ok","campaign":{"_id":"c1","numCoins":1000,"loyaltyPoints":50,
    "description":"Welcome back","userMessage":"Enjoy!"}})";

TEST_F(RouterFixture, LinksWaitForProcessingASignedInPlayerAndALoadedLobby) {
    Allow(false);
    app->ResetUserInfo();
    lobby.loaded = false;
    router->SpecializedDeeplinkHandler(kVault);
    Frames(30);
    // Allowed on a return from the background, before anyone signed in.
    Allow(true);
    Frames(30);
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 0);
    SignIn(5);
    Frames(30);
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 0) << "the lobby has not loaded for this player";
    lobby.loaded = true;
    ASSERT_TRUE(Drained());
    // The whole list is compared, so this also shows that allowing links while one waited posted
    // no early DEEPLINKS_COMPLETE.
    EXPECT_EQ(events, (std::vector<std::string>{"VAULT_DEEPLINK", "DEEPLINKS_COMPLETE"}));
}

// No frame runs between the allow and the stop, so the link has had no step yet. It must not get
// lost either: the count is 1 after the next allow.
TEST_F(RouterFixture, AStopBeforeTheFirstStepMakesTheLinkWaitAgain) {
    Allow(false);
    router->SpecializedDeeplinkHandler(kVault);
    Allow(true);
    Allow(false);
    Frames(30);
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 0);
    Allow(true);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
}

// The count goes 0, 1, 1, 2: stopping posts nothing, allowing an empty queue posts at once,
// allowing with a link posts nothing yet, and the runner posts when that link is done.
TEST_F(RouterFixture, OnlyAnAllowWithNothingQueuedCompletesTheLinks) {
    Allow(false);
    EXPECT_EQ(Posted("DEEPLINKS_COMPLETE"), 0);
    Allow(true);
    EXPECT_EQ(Posted("DEEPLINKS_COMPLETE"), 1);
    Allow(false);
    router->SpecializedDeeplinkHandler(kVault);
    Allow(true);
    EXPECT_EQ(Posted("DEEPLINKS_COMPLETE"), 1) << "a link waits: the runner completes them";
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("DEEPLINKS_COMPLETE"), 2);
}

// Links stay disallowed for the whole test, so nothing that happens here can have come through the
// queue.
TEST_F(RouterFixture, ANewsItemRunsAtOnceOutsideTheQueue) {
    Allow(false);
    router->HandlePayloadDirect(R"({"action":"popup","title":"News","body":"Read"})");
    ASSERT_TRUE(FramesUntil([&] { return Marketing() != nullptr; }));
    EXPECT_EQ(Marketing()->titleText->GetText(), "News");
    EXPECT_EQ(router->QueuedCount(), 0u);
    router->HandlePayloadDirect(R"({"action":"launchgame","name":"Ruby"})");
    Frames(5);
    EXPECT_EQ(lobby.launched, std::vector<std::string>{"Ruby"});
}

TEST_F(RouterFixture, APopupHoldsTheQueueUntilItsOwnDialogCloses) {
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=popup&title=First");
    router->SpecializedDeeplinkHandler(kVault);
    ASSERT_TRUE(FramesUntil([&] { return Marketing() != nullptr; }));
    // Right after the dialog opened, a 0 would prove little, as the next link might just not have
    // had its turn.
    Frames(120);
    EXPECT_TRUE(router->holdAction);
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 0);
    Close(DialogName::MARKETING_GENERIC);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
    EXPECT_FALSE(router->holdAction);
}

// The title OpenStore leads to the store, so the hold belongs to DialogName::STORE. A release on
// just any close would run the vault link while the store is still up.
TEST_F(RouterFixture, AnotherDialogsCloseReleasesNoHold) {
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=popup&title=OpenStore");
    router->SpecializedDeeplinkHandler(kVault);
    ASSERT_TRUE(FramesUntil([&] { return popups->GetActiveDialog(DialogName::STORE) != nullptr; }));
    // A news item's marketing dialog opens and closes while the store is up.
    router->HandlePayloadDirect(R"({"action":"popup","title":"News"})");
    ASSERT_TRUE(FramesUntil([&] { return Marketing() != nullptr; }));
    Close(DialogName::MARKETING_GENERIC);
    Frames(60);
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 0) << "the store's hold stays";
    EXPECT_EQ(store.tabs, std::vector<int>{StoreDialogData::DEFAULT_TAB});
    Close(DialogName::STORE);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
}

// The defaults describe the ordinary state, a store that opens and no marketing dialog up, so a
// row names just what it changes.
struct HoldEndCase {
    const char* name;
    const char* link;
    bool storeOpens = true;
    bool marketingOpenAlready = false;
};

// Every hold ends without a close: nothing to close was made.
const HoldEndCase kHoldEnds[] = {
    {"AppleAttRequestOpensNothing", "kestro://deeplinking?action=popup&title=AppleAttRequest"},
    {"TheStoreShowsItsSignInErrorInstead", "kestro://deeplinking?action=popup&title=VipStore", false},
    {"TheMarketingDialogIsOpenAlready", "kestro://deeplinking?action=popup&title=Second", true, true},
};

class URLHandlerHoldEndTest : public RouterFixture, public ::testing::WithParamInterface<HoldEndCase> {};

// A hold left in place would keep the queue from draining. The small limit of 30 asks for a prompt
// release.
TEST_P(URLHandlerHoldEndTest, TheNextPayloadStillRuns) {
    const HoldEndCase& hold = GetParam();
    store.opens = hold.storeOpens;
    if (hold.marketingOpenAlready) {
        // The marketing dialog is taken before the link runs, so the link's popup makes no dialog
        // whose close could end the hold.
        ASSERT_NE(popups->CreatePopup(DialogName::MARKETING_GENERIC,
                                      {.data = std::make_shared<SwrveGenericDialogData>(), .skipAnim = true}),
                  nullptr);
        Frames(2);
    }
    router->SpecializedDeeplinkHandler(hold.link);
    router->SpecializedDeeplinkHandler(kVault);
    ASSERT_TRUE(Drained(30));
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
    EXPECT_FALSE(router->holdAction);
}

INSTANTIATE_TEST_SUITE_P(Holds, URLHandlerHoldEndTest, ::testing::ValuesIn(kHoldEnds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouterFixture, AClaimWithoutAnAnswerLetsTheQueueGoOnAfterItsLimit) {
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=campaign&id=c1");
    router->SpecializedDeeplinkHandler(kVault);
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/claimCampaign") == 1; }));
    // Runs frames of one second each and stops two seconds short of the limit; were the limit 10,
    // this would be 8 frames. The margin keeps the check clear of the release.
    Frames(static_cast<int>(URLHandler::CLAIM_ANSWER_LIMIT_SECONDS) - 2, 1.0);
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 0);
    ASSERT_TRUE(Drained(10 * 60));
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
    // The late answer still shows the campaign, and its close shows the chips.
    AnswerClaim(200, kCampaignAnswer);
    ASSERT_NE(Marketing(), nullptr);
    Close(DialogName::MARKETING_GENERIC);
    EXPECT_EQ(Posted("POP_DISPLAY_BANK_KNOWN_VALUE 1000"), 1);
}

TEST_F(RouterFixture, AClaimedCampaignShowsItsRewardAndReleasesItsChipsOnce) {
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=campaign&id=c1&src=mail");
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/claimCampaign") == 1; }));
    const auto body = nlohmann::json::parse(http->Requests().back().body);
    // The whole body is compared, so the link's src=mail must not be passed on to the server.
    EXPECT_EQ(body, (nlohmann::json{{"campaignId", "c1"}, {"hash", "session-hash"}, {"platform", "mobile"}}));
    AnswerClaim(200, kCampaignAnswer);
    auto* dialog = Marketing();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->GetText(), "Welcome back");
    EXPECT_EQ(dialog->bodyText->GetText(), "50 VIP Points, and 1000 Enjoy!");
    EXPECT_EQ(Posted("POP_DISPLAY_BANK_KNOWN_VALUE 1000"), 0) << "held until the dialog closes";
    Close(DialogName::MARKETING_GENERIC);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("POP_DISPLAY_BANK_KNOWN_VALUE 1000"), 1);
    EXPECT_EQ(RequestsTo("/me"), 1) << "the profile is refreshed";

    // A second campaign releases its own chips, and the first's do not come again.
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=campaign&id=c2");
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/claimCampaign") == 2; }));
    // The upper-case OK must count as success like the ok of the first answer. Points and user
    // message are left out, yet the blank after the coins stays, which gives "250 ".
    AnswerClaim(200, R"({"message":"OK","campaign":{"_id":"c2","numCoins":250,"description":"Again"}})");
    ASSERT_NE(Marketing(), nullptr);
    EXPECT_EQ(Marketing()->bodyText->GetText(), "250 ");
    // Another dialog's close releases nothing.
    ASSERT_NE(popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>(),
                                                              .skipAnim = true}),
              nullptr);
    Frames(2);
    Close(DialogName::ERROR_GENERIC);
    EXPECT_EQ(Posted("POP_DISPLAY_BANK_KNOWN_VALUE 250"), 0);
    Close(DialogName::MARKETING_GENERIC);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("POP_DISPLAY_BANK_KNOWN_VALUE 250"), 1);
    EXPECT_EQ(Posted("POP_DISPLAY_BANK_KNOWN_VALUE 1000"), 1);
}

// The answer names boosters by id alone; type and duration come from the hidden packages. For b7
// the 90 minutes read as "1 hour and 30 minute", b9 is in no package and is left out, and 0 coins
// add nothing to the text.
TEST_F(RouterFixture, ACampaignsBoostersComeFromTheStoresHiddenPackages) {
    Morrowgate::KestroCasino::PurchaseFlowLink::StoreInfo regular;
    auto package = Package("hidden_1");
    URLHandler::StoreBooster booster;
    booster.boosterId = "b7";
    booster.type = "xp_bonus_percent";
    booster.duration = 90;
    package.boosters = std::vector<URLHandler::StoreBooster>{booster};
    regular.HiddenPackages.push_back(package);
    purchases.regular = regular;
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=campaign&id=c3");
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/claimCampaign") == 1; }));
    AnswerClaim(200, R"({"message":"ok","campaign":{"numCoins":0,"boosters":["b7","b9"],"userMessage":"!"}})");
    ASSERT_NE(Marketing(), nullptr);
    EXPECT_EQ(Marketing()->bodyText->GetText(), "1 hour and 30 minute Bonus XP Booster, !");
    EXPECT_EQ(router->campaignBoosterList.size(), 1u);
}

struct RefusedClaimCase {
    const char* name;
    int status;
    const char* answer;
    const char* title;
};

// A status of 200 is not enough: without the message ok the claim counts as refused, even if the
// answer carries a campaign with 500 coins. A status of 500 gives the other title.
const RefusedClaimCase kRefusedClaims[] = {
    {"Refused", 200, R"({"message":"Campaign not found"})", "SORRY!"},
    {"NoMessage", 200, R"({"campaign":{"numCoins":500}})", "SORRY!"},
    {"ServerError", 500, R"({"msg":"down"})", "Error"},
};

class URLHandlerRefusedClaimTest : public RouterFixture, public ::testing::WithParamInterface<RefusedClaimCase> {};

TEST_P(URLHandlerRefusedClaimTest, ShowsTheAnswerAndReleasesNoChips) {
    const RefusedClaimCase& claim = GetParam();
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=campaign&id=c1");
    router->SpecializedDeeplinkHandler(kVault);
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/claimCampaign") == 1; }));
    AnswerClaim(claim.status, claim.answer);
    ASSERT_NE(Marketing(), nullptr);
    EXPECT_EQ(Marketing()->titleText->GetText(), claim.title);
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 0);
    Close(DialogName::MARKETING_GENERIC);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
    // rfind with position 0 matches at the start of the string alone, so the chips event is
    // rejected whatever amount follows it.
    for (const auto& event : events) EXPECT_EQ(event.rfind("POP_DISPLAY_BANK_KNOWN_VALUE", 0), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Claims, URLHandlerRefusedClaimTest, ::testing::ValuesIn(kRefusedClaims),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouterFixture, ACampaignAndPopupShowThePopupAfterTheCampaignsDialog) {
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=campaign&id=c1&title=Later&kind=popup");
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/claimCampaign") == 1; }));
    AnswerClaim(200, kCampaignAnswer);
    ASSERT_NE(Marketing(), nullptr);
    EXPECT_EQ(Marketing()->titleText->GetText(), "Welcome back");
    Close(DialogName::MARKETING_GENERIC);
    ASSERT_TRUE(FramesUntil([&] { return Marketing() != nullptr; }));
    EXPECT_EQ(Marketing()->titleText->GetText(), "Later");
}

TEST_F(RouterFixture, ASecondRouterHandsItsLinksToTheFirstBeforeItGoes) {
    auto* second = GameObject::Create("SecondRouter")->AddComponent<URLHandler>();
    ASSERT_EQ(Morrowgate::KestroCasino::DeepLinkRouterLink::Current(), second);
    Morrowgate::KestroCasino::DeepLinkRouterLink::Current()->SpecializedDeeplinkHandler(kVault);
    // No frame has run yet, so the link must already be with the first router. It may be queued or
    // taken by the runner, and the sum is 1 either way.
    EXPECT_EQ(router->QueuedCount() + (router->IsRunning() ? 1u : 0u), 1u);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
    EXPECT_EQ(Morrowgate::KestroCasino::DeepLinkRouterLink::Current(), router) << "the duplicate has gone";
}

// The final count of 1 shows that the two bad payloads were dropped, not just delayed until the
// good one started the runner.
TEST_F(RouterFixture, AMarketingPayloadMustBeAnObject) {
    router->HandleURL(R"(["vault"])", URLHandler::PN_SOURCE, 0);
    router->HandleURL(R"({"action":"vault"} trailing)", URLHandler::PN_SOURCE, 0);
    EXPECT_FALSE(router->IsRunning());
    router->HandleURL(R"({"action":"vault"})", URLHandler::PN_SOURCE, 0);
    ASSERT_TRUE(Drained());
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), 1);
}

} // namespace
} // namespace RouterTests
