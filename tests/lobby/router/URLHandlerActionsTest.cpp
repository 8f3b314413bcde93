// What links do, as a table of links and what each must leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/router/RouterFixture.h"

namespace RouterTests {
namespace {

// An empty vector is a demand too: nothing of that kind may happen. The last two members have
// defaults, so a row for a link that neither claims nor shows a dialog can end after its events.
struct ActionCase {
    const char* name;
    const char* link;
    std::vector<std::string> launched;
    std::vector<std::string> bought;
    std::vector<std::string> events; // as recorded, DEEPLINKS_COMPLETE left out
    int claims = 0;
    bool marketingDialog = false;
};

// Expected events stand in the order they are posted. Opening the slots lobby first resets the
// home button stack and then opens list-slots, while sports and Slots get no further than the
// reset. The last link decodes to an object whose name is the number 5 instead of a text, and so
// launches nothing.
const ActionCase kActions[] = {
    {"LaunchesAGameOfTheCatalogue", "kestro://deeplinking?action=launchgame&name=Gold", {"Gold"}, {}, {}},
    {"RefusesAGameTheCatalogueLacks", "kestro://deeplinking?action=launchgame&name=Emerald", {}, {}, {}},
    // Joined as text, the escaped quote and comma would add a second name, the catalogue's "Gold".
    {"AnEscapedQuoteAddsNoSecondName", "kestro://deeplinking?action=launchgame&name=Emerald%22%2C%22name%22%3A%22Gold",
     {}, {}, {}},
    {"AnEscapedQuoteInAWebLinkAddsNoSecondName",
     "https://kestro.test/?deeplinking=%7B%7D&action=launchgame&name=Emerald%22%2C%22name%22%3A%22Gold", {}, {}, {}},
    {"BuysAPackageOfTheStore", "kestro://deeplinking?action=purchaseSKU&sku=coins_499", {}, {"coins_499 -"}, {}},
    {"RefusesAPackageTheStoreLacks", "kestro://deeplinking?action=purchaseSKU&sku=coins_free", {}, {}, {}},
    {"AStoreAndCampaignLinkOnlyBuys", "kestro://deeplinking?action=store&sku=coins_499&campaign=c1", {},
     {"coins_499 -"}, {}, 0},
    {"AVaultAndFavoritesLinkOnlyOpensTheVault", "kestro://deeplinking?action=vault&then=favorites", {}, {},
     {"VAULT_DEEPLINK"}},
    {"OpensTheSubLobbyOfAKind", "kestro://deeplinking?action=openlobby&name=slots", {}, {},
     {"RESET_NAV_HOME_BUTTON_STACK", "OPEN_GAME_LIST list-slots"}},
    {"AKindWithoutAListOpensNothing", "kestro://deeplinking?action=openlobby&name=sports", {}, {},
     {"RESET_NAV_HOME_BUTTON_STACK"}},
    {"AKindIsNamedExactly", "kestro://deeplinking?action=openlobby&name=Slots", {}, {}, {"RESET_NAV_HOME_BUTTON_STACK"}},
    {"OpensTheFavourites", "kestro://deeplinking?action=favorites", {}, {},
     {"RESET_NAV_HOME_BUTTON_STACK", "OPEN_FAVORITES"}},
    {"OpensTheVipDialog", "kestro://deeplinking?action=loyaltyrewards", {}, {}, {"VIP_DEEPLINK"}},
    {"DeclaredWordsDoNothing", "kestro://deeplinking?action=piggybank&b=dailychallenge&c=leaderboard", {}, {}, {}},
    {"ClaimsACampaign", "kestro://deeplinking?action=campaign&id=c1", {}, {}, {}, 1},
    {"ACampaignWithoutAnIdIsNotClaimed", "kestro://deeplinking?action=campaign", {}, {}, {}, 0},
    {"ShowsAPopup", "kestro://deeplinking?action=popup&title=Hello&body=World", {}, {}, {}, 0, true},
    {"AnUnreadablePayloadEndsItsAction", "kestro://open/%7B%22action%22%3A%22launchgame%22%2C%22name%22%3A5%7D", {},
     {}, {}},
};

// Each row runs as a test of its own with a fresh SetUp, so the recorders and the event list start
// empty.
class URLHandlerActionsTest : public RouterFixture, public ::testing::WithParamInterface<ActionCase> {};

// All the recorders named in a row are compared in full, so an extra launch, purchase, claim or
// event fails as surely as a missing one.
TEST_P(URLHandlerActionsTest, DoesWhatTheLinkAsksAndNoMore) {
    const ActionCase& action = GetParam();
    router->SpecializedDeeplinkHandler(action.link);
    // A held action waits for its dialog: run until the claim is asked, or the queue is done.
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("/claimCampaign") > 0 || Marketing() || !router->IsRunning(); }));
    // Further frames give a late or unwanted effect time to show before the comparison. Drained
    // would not do here, since the unanswered claim and the open popup keep their action from
    // ending.
    Frames(90);
    EXPECT_EQ(lobby.launched, action.launched);
    EXPECT_EQ(purchases.bought, action.bought);
    EXPECT_EQ(RequestsTo("/claimCampaign"), action.claims);
    EXPECT_EQ(Marketing() != nullptr, action.marketingDialog);
    // DEEPLINKS_COMPLETE marks the end of the queue and not an effect of the link, so it is
    // filtered out before the lists are compared.
    std::vector<std::string> posted;
    for (const auto& event : events)
        if (event != "DEEPLINKS_COMPLETE") posted.push_back(event);
    EXPECT_EQ(posted, action.events);
}

// The row name becomes the last part of the test name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Links, URLHandlerActionsTest, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

// Two halves share one scene. An error dialog is closed on the way and Ruby launches; a forced
// update dialog stays open and Gold is not launched, yet the queue still empties instead of
// waiting for the dialog.
TEST_F(RouterFixture, ALaunchClosesTheOpenDialogsFirstAndWaitsForNoForcedUpdate) {
    ASSERT_NE(popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>(),
                                                              .skipAnim = true}),
              nullptr);
    Frames(2);
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=launchgame&name=Ruby");
    ASSERT_TRUE(Drained());
    EXPECT_EQ(lobby.launched, std::vector<std::string>{"Ruby"});
    EXPECT_EQ(popups->GetActiveDialog(DialogName::ERROR_GENERIC), nullptr);

    ASSERT_NE(popups->CreatePopup(DialogName::FORCED_UPDATE, {.skipAnim = true}), nullptr);
    Frames(2);
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=launchgame&name=Gold");
    ASSERT_TRUE(Drained());
    // Still just Ruby from the first half: the second launch was given up.
    EXPECT_EQ(lobby.launched, std::vector<std::string>{"Ruby"});
    EXPECT_NE(popups->GetActiveDialog(DialogName::FORCED_UPDATE), nullptr);
}

// The escapes in the link decode to markup such as <color=red>, which must reach the player as
// plain characters and not as styling.
TEST_F(RouterFixture, APopupFromALinkShowsItsTextWithoutFormatting) {
    router->SpecializedDeeplinkHandler(
        "kestro://deeplinking?action=popup&title=%3Ccolor%3Dred%3EFREE%3C%2Fcolor%3E&body=%3Cb%3ETap%3C%2Fb%3E");
    // Waits for the dialog and not for Drained, because the popup's action is held while its
    // dialog is open.
    ASSERT_TRUE(FramesUntil([&] { return Marketing() != nullptr; }));
    auto* dialog = Marketing();
    EXPECT_FALSE(dialog->titleText->richText);
    EXPECT_EQ(dialog->titleText->PlainText(), "<color=red>FREE</color>");
    EXPECT_EQ(dialog->bodyText->PlainText(), "<b>Tap</b>");
}

// Covers both sides of the limit: level 1 leaves opened empty, and level 2 adds exactly one entry.
// Signing in again replaces the player's record between the two links.
TEST_F(RouterFixture, TheSpotlightOpensAboveTheFirstLevelOnly) {
    SignIn(1);
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=spotlight");
    ASSERT_TRUE(Drained());
    EXPECT_TRUE(spotlight.opened.empty());
    SignIn(2);
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=spotlight");
    ASSERT_TRUE(Drained());
    EXPECT_EQ(spotlight.opened.size(), 1u);
}

TEST_F(RouterFixture, TheSpotlightDoesNothingWhenTheProfileWentDuringTheWait) {
    // The payload goes in as a ready map, which skips the reading of a link.
    router->HandleURL(std::map<std::string, std::string>{{"action", "spotlight"}}, URLHandler::IAM_SOURCE);
    // Two frames let the payload begin its wait, so the profile disappears in the middle of it and
    // not before the action started.
    Frames(2);
    // A reload as a new user forgets the player while the payload waits its 1.5 seconds.
    app->ResetUserInfo();
    ASSERT_TRUE(Drained());
    EXPECT_TRUE(spotlight.opened.empty());
}

// While the host reports that a return to the lobby is possible, vault and VIP links are given up
// without an event and do not hold up the favourites behind them.
TEST_F(RouterFixture, TheVaultAndVipWaitForNoGamePage) {
    struct Host : Morrowgate::KestroCasino::WebGameHost {
        bool IsReturnToLobbyPossible() const override { return true; }
        void HideGamePage(float) override {}
        void ShowGamePage(float) override {}
    } host;
    Morrowgate::KestroCasino::WebGameHost::Register(&host);
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=vault");
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=loyaltyrewards");
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=favorites");
    const bool drained = Drained();
    // The host lives on this test's stack, so it is taken out before the assertion, which could
    // leave the function with the pointer still registered.
    Morrowgate::KestroCasino::WebGameHost::Register(nullptr);
    ASSERT_TRUE(drained);
    // The favourites leave the game page for the lobby first.
    EXPECT_EQ(events, (std::vector<std::string>{"NAVIGATION_HOME", "RESET_NAV_HOME_BUTTON_STACK", "OPEN_FAVORITES",
                                                "DEEPLINKS_COMPLETE"}));
}

// No frame runs between the calls, so the queue fills without being emptied. One payload is taken
// at once, MAX_QUEUED_PAYLOADS wait, and the rest of the 100 are dropped with a log line.
TEST_F(RouterFixture, TheQueueIsBounded) {
    for (int i = 0; i < 100; ++i) router->SpecializedDeeplinkHandler("kestro://deeplinking?action=vault");
    EXPECT_EQ(router->QueuedCount(), URLHandler::MAX_QUEUED_PAYLOADS);
    EXPECT_TRUE(log.Contains("a further one is dropped"));
    ASSERT_TRUE(Drained());
    // The first one ran at once; the bound is on those that wait.
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), static_cast<int>(URLHandler::MAX_QUEUED_PAYLOADS) + 1);
    // Completion is posted once for the whole run of the queue, not once per link.
    EXPECT_EQ(Posted("DEEPLINKS_COMPLETE"), 1);
    // Room again once it has run.
    router->SpecializedDeeplinkHandler("kestro://deeplinking?action=vault");
    ASSERT_TRUE(Drained());
    // One more than before: the dropped links do not come back, and only the new one is added.
    EXPECT_EQ(Posted("VAULT_DEEPLINK"), static_cast<int>(URLHandler::MAX_QUEUED_PAYLOADS) + 2);
}

} // namespace
} // namespace RouterTests
