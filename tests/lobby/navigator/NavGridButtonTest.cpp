// The grid buttons on the row: game taps, pictures and countdowns, the sale's texts and purchase,
// the spotlight's one tap, and the price texts in every culture.
#include <clocale>

#include "NavigatorFixture.h"
#include "events/lobby/SpotlightGamesUpdatedEvent.h"
#include "games/LoadGameRequestEvent.h"
#include "lobby/LobbyManager.h"
#include "lobby/navigator/NavGridButtonGame.h"
#include "lobby/navigator/NavGridButtonKinds.h"
#include "lobby/navigator/NavGridButtonSale.h"
#include "lobby/navigator/SalePrices.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "store/NonstoreItemPurchase.h"
#include "store/PackageIndex.h"

using namespace NavigatorTests;
using namespace Morrowgate::KestroCasino;

namespace {

// Fixture that turns the load and purchase requests sent through the static dispatcher into short
// strings, so a test can compare kind, contents, order and number of requests in one list.
// Listening is opt-in: a test that reads `heard` has to call ListenForRequests before it taps, or
// the list stays empty.
class NavGridButtonTest : public NavigatorFixture {
protected:
    void TearDown() override {
        // Runs for tests that never listened as well. The callback holds a pointer to this
        // fixture, so one left in the dispatcher would outlive the object it calls.
        Ostrel::Events::EventDispatcher::RemoveListener("LOAD_GAME_REQUEST", requests_);
        Ostrel::Events::EventDispatcher::RemoveListener("NONSTORE_ITEM_PURCHASE", requests_);
        // The index is static too. A package left here would already be known when another test
        // expects a tap on the sale to buy nothing.
        PackageIndex::Clear();
        NavigatorFixture::TearDown();
    }
    void ListenForRequests() {
        Ostrel::Events::EventDispatcher::AddListener("LOAD_GAME_REQUEST", requests_);
        Ostrel::Events::EventDispatcher::AddListener("NONSTORE_ITEM_PURCHASE", requests_);
    }
    // One callback serves both event names, and the casts tell the events apart. Entries read
    // "load g1 main" or "buy chips_sale1 4 confirm"; the last word is there only when the normal
    // confirmation is asked for. A missing id or SKU becomes an empty string rather than an error.
    void Heard(const Ostrel::Events::IEvent& event) {
        if (auto* load = dynamic_cast<const LoadGameRequestEvent*>(&event))
            heard.push_back("load " + load->gameInfo.Id.value_or("") + " " + load->currentLobby);
        if (auto* buy = dynamic_cast<const NonstoreItemPurchase*>(&event))
            heard.push_back("buy " + buy->package.SKU.value_or("") + " " +
                            std::to_string(static_cast<int>(buy->chipsSkin)) +
                            (buy->displayNormalConfirmationSuccess ? " confirm" : ""));
    }
    // Gives null both when nothing lies at the path and when the object there lacks a T, so
    // callers assert on the result before using it.
    template <class T>
    T* ButtonAt(const std::string& path) const {
        auto* object = navigator->content->Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // Takes the path below Content, the same form ButtonAt takes: "Column1/small" goes out as
    // "LobbyRow/MainRow/Viewport/Content/Column1/small". A frame is run before the tap is sent.
    bool Tap(const std::string& path) {
        Frames(1);
        return Platform::UI::Input::TapPath(engine, "LobbyRow/MainRow/Viewport/Content/" + path);
    }
    // The id set here is the one the sale test looks for in the body of the offer request.
    void SignedInPlayer() {
        App::UserInfoRecord info;
        info.ID = "player-7";
        app->SetUserInfo(info);
    }

    std::vector<std::string> heard;

private:
    // Kept as a member because adding and removing must name the same callback.
    Ostrel::Events::Callback requests_{this, &NavGridButtonTest::Heard};
};

TEST_F(NavGridButtonTest, AGameButtonShowsItsListsFirstGameAndATapAsksForItFromTheMainLobby) {
    GiveIcons();
    ListenForRequests();
    // The outer array holds the columns and each inner array the buttons of one column, which the
    // paths below number from 1. "small" and "Small" differ only in case, so the pair shows that
    // names and sizes are both matched exactly.
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("small", "game", "small", "L-slots"),
                                                      Button("Small", "game", "Small", "L-hot")}),
                                         json::array({Button("tall", "game", "medium", "L-hot")})}))));
    auto* small = ButtonAt<NavGridButtonGame>("Column1/small");
    auto* otherCase = ButtonAt<NavGridButtonGame>("Column1/Small");
    auto* tall = ButtonAt<NavGridButtonGame>("Column2/tall");
    ASSERT_TRUE(small && otherCase && tall);
    EXPECT_EQ(small->gameButtonImage->SpriteName(), "g1_squareButton");
    EXPECT_EQ(small->gameLogoImage->SpriteName(), "g1_squareLogo");
    EXPECT_EQ(otherCase->gameButtonImage->SpriteName(), "g3_tallButton") << "only \"small\" exactly takes the square art";
    EXPECT_EQ(tall->gameLogoImage->SpriteName(), "g3_tallLogo");

    ASSERT_TRUE(Tap("Column1/small"));
    ASSERT_TRUE(Tap("Column2/tall"));
    EXPECT_EQ(heard, (std::vector<std::string>{"load g1 main", "load g3 main"}));
}

TEST_F(NavGridButtonTest, ALimitedTimeGameCountsDownInsideItsWindowAndAnUnreadableDateHidesTheTimer) {
    // Noon on 29 December leaves two whole days and a part of a third before the end, and the text
    // counts whole days only.
    clock.SetUtcNow(std::chrono::sys_days{std::chrono::year{2039} / 12 / 29} + std::chrono::hours{12});
    GiveIcons();
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("limited", "game", "small", "L-limited")})}))));
    auto* limited = ButtonAt<NavGridButtonGame>("Column1/limited");
    ASSERT_NE(limited, nullptr);
    EXPECT_TRUE(limited->isLimitedGame);
    EXPECT_TRUE(limited->timerBox->ActiveSelf());
    Frames(1);
    EXPECT_EQ(limited->timerText->GetText(), "2 Days Left");
    EXPECT_TRUE(limited->timer.IsRunning());

    // Over its end the box hides and the row is asked for again.
    events.clear();
    // The events were cleared just before, so the count below covers the expiry alone. Two frames
    // run past the end and still only one update is posted, so an expired timer does not ask again
    // on each frame.
    clock.SetUtcNow(std::chrono::sys_days{std::chrono::year{2040} / 1 / 1} + std::chrono::seconds{1});
    Frames(2);
    EXPECT_FALSE(limited->timerBox->ActiveSelf());
    EXPECT_EQ(Posted("GAME_LIST_UPDATED"), 1);
    // Lets the row that the expiry asked for finish, so that it cannot mix with the one built
    // next.
    ASSERT_TRUE(RunUntil([&] { return navigator->IsRowComplete(); }));

    json lists = Lists();
    // Index 2 has to be the list the "L-limited" button uses; if the order of Lists() changes, the
    // bad date lands on another game and this part no longer tests the timer.
    lists[2]["machines"][0]["limitedTimeGameExpiration"] = "the thirty-first of never";
    json reply = Reply(json::array({json::array({Button("broken", "game", "small", "L-limited")})}));
    reply["gameLists"] = lists;
    ASSERT_TRUE(Build(reply));
    auto* broken = ButtonAt<NavGridButtonGame>("Column1/broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->timerBox->ActiveSelf());
    EXPECT_FALSE(broken->timer.IsRunning());
    EXPECT_TRUE(broken->Object().ActiveSelf()) << "still an ordinary, playable game button";
}

TEST_F(NavGridButtonTest, TheSaleButtonShowsTheOfferInTheInvariantCultureAndBuysOnlyAKnownPackage) {
    SignedInPlayer();
    ListenForRequests();
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("sale", "sale", "medium")})}))));
    auto* sale = ButtonAt<NavGridButtonSale>("Column1/sale");
    ASSERT_NE(sale, nullptr);
    // The offer comes from its own request, after the row is built, so the texts can be read only
    // once a SKU is set.
    ASSERT_TRUE(RunUntil([&] { return !sale->activeSaleSku.empty(); }));
    EXPECT_EQ(sale->creditsAmountText->GetText(), "1,500,000");
    EXPECT_EQ(sale->originalPrice->GetText(), "$9.99");
    EXPECT_EQ(sale->priceText->GetText(), "$4.99");
    // (9.99 - 4.99) / 9.99 is about 50.05 percent, shown without decimals.
    EXPECT_EQ(sale->savingPercentage->GetText(), "50%");
    EXPECT_EQ(sale->currentSkeletonAsset->skeletonData, sale->newPlayerSale);
    std::string body;
    // Keeps the body of the last matching request. If none was sent the body stays empty and both
    // searches below fail.
    for (const auto& r : admin->Requests())
        if (r.path == "/offers/persistentSale") body = r.body;
    EXPECT_NE(body.find("\"player-7\""), std::string::npos) << body;
    EXPECT_NE(body.find("\"Android\""), std::string::npos) << body;

    ASSERT_TRUE(Tap("Column1/sale"));
    EXPECT_TRUE(heard.empty()) << "no package of that SKU is known yet";
    PackageIndex::StorePackages package;
    package.SKU = "chips_sale1";
    // The row is not rebuilt between the two taps, so the package must be looked up at the tap and
    // not when the offer arrives.
    PackageIndex::SetPackages({package});
    ASSERT_TRUE(Tap("Column1/sale"));
    EXPECT_EQ(heard, (std::vector<std::string>{"buy chips_sale1 4 confirm"}));
}

TEST_F(NavGridButtonTest, WithoutAnOfferTheSaleColumnAndButtonGo) {
    SignedInPlayer();
    // The favourites button sits in a second column to show that the column left behind keeps its
    // name, "Column2", when the first one goes.
    json reply = Reply(json::array({json::array({Button("sale", "sale", "medium")}),
                                    json::array({Button("fav", "favoriteGames", "small")})}));
    struct Case {
        const char* name;
        SimulatorAnswer answer;
    } cases[] = {{"a failure", SimulatorAnswer::Json({{"msg", "no sale"}}, 500)},
                 {"an answer without an id", SimulatorAnswer::Json({{"name", "nothing"}})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(SimulatorAnswer::Json(reply));
        admin->Route("POST", "/offers/persistentSale", c.answer);
        // Without this the second pass would start with the first pass's event still counted and
        // stop waiting at once.
        events.clear();
        AssetsReady();
        ASSERT_TRUE(RunUntil([&] { return Posted("REMOVE_SALE_NAV_BUTTON") == 1; }));
        Frames(1);
        EXPECT_EQ(Row(), "Column2: fav");
        EXPECT_EQ(navigator->content->Find("Column1/sale"), nullptr);
    }
}

TEST_F(NavGridButtonTest, TheSpotlightButtonRefreshedOftenKeepsOneTapActionAndReportsEachTapOnce) {
    json reply = Reply(json::array({json::array({Button("spot", "spotlightGames", "small")})}));
    reply["spotlightGames"] = json::array({{{"gameId", "g1"}, {"unlockDate", "2024-01-01T00:00:00Z"}}});
    ASSERT_TRUE(Build(reply));
    auto* spot = ButtonAt<NavGridSpotlight>("Column1/spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->button->interactable);
    // Each refresh has to replace the tap action. If it added one instead, the count below would
    // be above 1 and a single tap would be reported several times.
    for (int i = 0; i < 3; ++i) Ostrel::Events::EventDispatcher::TriggerEvent(SpotlightGamesUpdatedEvent());
    EXPECT_EQ(spot->button->onClick.Count(), 1u);
    ASSERT_TRUE(Tap("Column1/spot"));
    int pressed = 0;
    for (const auto& line : analytics.Publisher())
        if (line.find("spotlight_button_pressed") != std::string::npos) ++pressed;
    EXPECT_EQ(pressed, 1);

    reply["spotlightGames"] = json::array();
    ASSERT_TRUE(Build(reply));
    // Looked up again because the row was rebuilt, and the earlier pointer belongs to the previous
    // row.
    spot = ButtonAt<NavGridSpotlight>("Column1/spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_FALSE(spot->button->interactable) << "an empty spotlight";
    EXPECT_EQ(spot->button->onClick.Count(), 0u);
}

TEST_F(NavGridButtonTest, ComingSoonButtonsLookDisabledAndDoNothing) {
    GiveIcons();
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("soon", "lobby", "small", "L-slots", {{"comingSoon", true}}),
                                                      Button("game", "game", "small", "L-hot", {{"comingSoon", true}})})}))));
    auto* lobby = ButtonAt<NavGridButtonLobby>("Column1/soon");
    auto* game = ButtonAt<NavGridButtonGame>("Column1/game");
    ASSERT_TRUE(lobby && game);
    EXPECT_TRUE(lobby->comingSoonImage->Object().ActiveSelf());
    EXPECT_FALSE(lobby->button->interactable);
    EXPECT_EQ(lobby->skeletonAnimation->color, lobby->disabledColor);
    EXPECT_EQ(game->gameButtonImage->color, game->disabledColor);
    EXPECT_EQ(game->outline->skeletonData, game->locked_neon);
    // The result is left unchecked on purpose: whether the tap lands does not matter, only that no
    // game list opens.
    Tap("Column1/soon");
    EXPECT_EQ(Posted("OPEN_GAME_LIST"), 0);
}

// One row of inputs with the exact texts expected; an empty `saving` means that no saving is
// shown.
struct PriceCase {
    double original, price;
    int64_t coins;
    const char* originalText;
    const char* priceText;
    const char* saving;
    const char* credits;
};

TEST(SalePricesTest, PricesAreInvariantInEveryCultureAndAFreeOriginalHasNoSaving) {
    // Savings are rounded: 7.50 against 10 gives 25 percent, and 0.005 against 1234567.891 gives
    // 99.9999996, shown as "100%". An original of zero or below gives an empty text, which also
    // avoids dividing by zero. A minus sign follows the dollar sign.
    const PriceCase cases[] = {
        {10, 7.5, 2500, "$10.00", "$7.50", "25%", "2,500"},
        {9.99, 4.99, 1500000, "$9.99", "$4.99", "50%", "1,500,000"},
        {1234567.891, 0.005, 0, "$1,234,567.89", "$0.01", "100%", "0"},
        {0, 5, 10, "$0.00", "$5.00", "", "10"},
        {-2, 1, -1000, "$-2.00", "$1.00", "", "-1,000"},
    };
    // A comma culture, where the device's own formats would write "$7,50".
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    // If neither locale is installed the table still runs, but then it proves nothing about comma
    // cultures.
    for (const auto& c : cases) {
        EXPECT_EQ(SalePrices::Dollars(c.original), c.originalText);
        EXPECT_EQ(SalePrices::Dollars(c.price), c.priceText);
        EXPECT_EQ(SalePrices::Saving(c.original, c.price), c.saving) << c.original << " " << c.price;
        EXPECT_EQ(SalePrices::Credits(c.coins), c.credits);
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // loop uses EXPECT and not ASSERT, so a failed row cannot skip this line.
    if (comma) std::setlocale(LC_ALL, "C");
}

TEST(LobbyTimerTextTest, DaysThenHoursMinutesAndSeconds) {
    using namespace std::chrono;
    // From 24 hours up only whole days count and the rest is dropped: 77 hours give 3 days, and 47
    // give "1 Day", in the singular. One second below 24 hours the text changes to a clock with
    // two digits in each part.
    const std::pair<system_clock::duration, const char*> cases[] = {
        {hours{24 * 3 + 5}, "3 Days Left"}, {hours{48}, "2 Days Left"},  {hours{47}, "1 Day Left"},
        {hours{24}, "1 Day Left"},          {hours{23} + minutes{59} + seconds{59}, "23h:59m:59s"},
        {minutes{4} + seconds{9}, "00h:04m:09s"}, {seconds{0}, "00h:00m:00s"},
    };
    for (const auto& [left, text] : cases) EXPECT_EQ(LobbyManager::TimerText(left), text);
}

} // namespace

namespace {

TEST_F(NavGridButtonTest, ACustomBannerShowsWhenItsArtIsLoadedAndHidesOtherwise) {
    // The simulator's own banners arrive first; these replace them.
    ASSERT_TRUE(RunUntil([&] { return !catalogue->CustomBanners().empty(); }));
    // A banner is found in two steps: the button's id leads to the details, and their bundle name
    // to the loaded art. "b-summer" passes both, "b-vip" has details but no art, and "b-none" has
    // no details at all.
    GameDataManager::BannerDetails summer, vip;
    summer._id = "b-summer";
    summer.bundleName = "Summer_Banner";
    vip._id = "b-vip";
    vip.bundleName = "VIP_Banner";
    catalogue->SetCustomBanners({summer, vip});
    // Art without the "idle" animation still shows, without an animation.
    catalogue->SetCustomBannersSkeletonData(
        {{"Summer_Banner", {Platform::UI::SkeletonData::Create("summer", {{"wave", 1.0f}}), nullptr}}});
    // Makes the extra fields that turn an ordinary button into one with a custom banner.
    auto banner = [](const char* id) { return json{{"customBannerEnabled", true}, {"customBanner", id}}; };
    ASSERT_TRUE(Build(Reply(json::array({json::array({Button("summer", "lobby", "small", "L-slots", banner("b-summer")),
                                                      Button("vip", "lobby", "small", "L-hot", banner("b-vip"))}),
                                         json::array({Button("none", "favoriteGames", "small", "", banner("b-none"))})}))));
    auto* summerButton = ButtonAt<NavGridButtonLobby>("Column1/summer");
    auto* vipButton = ButtonAt<NavGridButtonLobby>("Column1/vip");
    auto* noneButton = ButtonAt<NavGridButtonFavorites>("Column2/none");
    ASSERT_TRUE(summerButton && vipButton && noneButton);
    EXPECT_TRUE(summerButton->navigationBanner->Object().ActiveSelf());
    EXPECT_EQ(summerButton->navigationBanner->skeletonData->name, "summer");
    EXPECT_FALSE(vipButton->navigationBanner->Object().ActiveSelf()) << "its bundle is not loaded";
    EXPECT_FALSE(noneButton->navigationBanner->Object().ActiveSelf()) << "no such banner";
    // Missing the "idle" animation must not stop the setup halfway, so the tap checks that the
    // button's action was still attached.
    ASSERT_TRUE(Tap("Column1/summer"));
    EXPECT_EQ(Posted("OPEN_GAME_LIST"), 1) << "the button was made whole";
}

} // namespace
