// Input blocking, the clear-cache button, the store page, consecutive days and vault details.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFixture.h"
#include "app/CacheClear.h"
#include "audio/AudioManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/InvariantFormat.h"
#include "framework/core/AppInfo.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/SystemDialogData.h"

namespace AppTests {
namespace {

using Platform::GameObject;

// Runs the app object against the fixture's popups, HTTP client, event list and log, and checks
// what its calls leave behind. Time moves only through frames: Seconds splits a span into steps of
// 0.1 s, so timed behaviour is checked just before and just after it is due. Answers are queued
// first and delivered when a test completes the waiting requests, after which frames run until the
// callbacks arrive. Temporary blocks run as routines on a holder object, which lets a test destroy
// the caller. The derived fixtures build on the same SetUp, adding a settings panel, a store
// parameter or boosters.
class AppServicesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MakeApp();
    }
    // A blocker already marked for destruction counts as gone, even while the popups still list
    // it. Tests can therefore compare with nullptr a few frames after a close.
    GameObject* Blocker() const {
        auto* dialog = popups->GetActiveDialog(DialogName::INPUT_BLOCKER);
        return dialog && !dialog->Object().IsDestroying() ? &dialog->Object() : nullptr;
    }
    // Runs a temporary block on its own holder object, as a caller does.
    Platform::RoutineHandle Temporarily(float seconds) {
        // The holder is made once and shared by all later blocks of the test, so destroying it
        // takes away the caller of each of them.
        if (!holder) holder = GameObject::Create("Caller")->AddComponent<Holder>();
        return holder->StartRoutine(app->TemporarilyBlockInput(seconds, false));
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number loses none: 10.9 gives 109 frames and 0.2 gives 2. A span below 0.05 s would run no
    // frame at all.
    void Seconds(double s) { Frames(static_cast<int>(s * 10 + 0.5), 0.1); }

    class Holder : public Platform::Component {};
    // Null until the first temporary block. The component belongs to its game object, so a test
    // that destroys the object must also clear this pointer.
    Holder* holder = nullptr;
};

// Block calls are not counted: two calls open one dialog and a single unblock closes it. A further
// unblock with nothing blocked must change nothing.
TEST_F(AppServicesTest, BlockInputOpensOneBlockerAndUnblockClosesIt) {
    app->BlockInput(true);
    app->BlockInput(true);
    Frames(2);
    GameObject* blocker = Blocker();
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(popups->GetActiveDialogCount(), 1);
    app->UnblockInput();
    Frames(2);
    EXPECT_EQ(Blocker(), nullptr);
    app->UnblockInput();
    EXPECT_FALSE(app->IsInputBlocked());
}

// The two kinds of block share one blocker but are held separately. The 1 s block runs out within
// the 2 s, and the blocker must stay until UnblockInput gives up the other hold.
TEST_F(AppServicesTest, ATemporaryBlockEndingLeavesABlockInputCallerBlocked) {
    auto temporary = Temporarily(1);
    Frames(1);
    ASSERT_NE(Blocker(), nullptr);
    app->BlockInput(false);
    Seconds(2);
    EXPECT_FALSE(temporary.IsRunning());
    EXPECT_NE(Blocker(), nullptr);
    app->UnblockInput();
    Frames(2);
    EXPECT_EQ(Blocker(), nullptr);
}

TEST_F(AppServicesTest, UnblockingDuringATemporaryBlockKeepsItUntilItsTimeIsUp) {
    app->BlockInput(false);
    Frames(1);
    auto temporary = Temporarily(1);
    // No frame runs between starting the temporary block and this call, so the new block must
    // already count when the older hold is released.
    app->UnblockInput();
    Frames(2);
    EXPECT_NE(Blocker(), nullptr);
    Seconds(2);
    EXPECT_EQ(Blocker(), nullptr);
}

// After 2 s the 1 s block is over and the 3 s one still runs; after 4 s both are over. Closing
// with whichever block ends first would fail the first check.
TEST_F(AppServicesTest, OverlappingTemporaryBlocksCloseWithTheLastOne) {
    Temporarily(1);
    Frames(1);
    Temporarily(3);
    Seconds(2);
    EXPECT_NE(Blocker(), nullptr);
    Seconds(2);
    EXPECT_EQ(Blocker(), nullptr);
}

// The 1 s block loses its blocker to the forced close, yet its time can still run out while the 3
// s block is up. That end must not touch a blocker it did not open.
TEST_F(AppServicesTest, AnOlderTemporaryBlockDoesNotEndANewerOne) {
    Temporarily(1);
    Frames(1);
    ASSERT_NE(Blocker(), nullptr);
    // Every dialog closes (a reload); a later caller blocks again on a blocker of its own.
    popups->CloseAllActiveDialogs(true);
    Frames(2);
    ASSERT_EQ(Blocker(), nullptr);
    Temporarily(3);
    Frames(1);
    GameObject* newer = Blocker();
    ASSERT_NE(newer, nullptr);
    Seconds(2);
    // Comparing with the stored pointer, rather than with nullptr, also catches a blocker that was
    // closed and opened again.
    EXPECT_EQ(Blocker(), newer) << "the older block's end left the newer one in place";
    Seconds(2);
    EXPECT_EQ(Blocker(), nullptr);
}

TEST_F(AppServicesTest, ACallerThatGoesAwayLetsGoOfItsTemporaryBlock) {
    Temporarily(5);
    Frames(1);
    ASSERT_NE(Blocker(), nullptr);
    // The block lasts 5 s, so it is the loss of the caller that has to release it here, not the
    // end of its time.
    holder->Object().Destroy();
    // The component went with its object; clearing the pointer makes a later Temporarily create a
    // new holder instead of using a dead one.
    holder = nullptr;
    Frames(3);
    EXPECT_EQ(Blocker(), nullptr);
}

// The blocker is opened through the popups and not through the app. Both ways of blocking then
// start and end on top of it, and the same object must still be there.
TEST_F(AppServicesTest, ABlockerOpenedElsewhereIsNeitherHeldNorClosed) {
    popups->CreatePopup(DialogName::INPUT_BLOCKER, {.data = std::make_shared<InputBlockerDialogData>(false, false)});
    Frames(1);
    GameObject* foreign = Blocker();
    ASSERT_NE(foreign, nullptr);
    app->BlockInput(false);
    auto temporary = Temporarily(1);
    Seconds(2);
    app->UnblockInput();
    Frames(2);
    EXPECT_EQ(Blocker(), foreign);
}

// The clear-cache button of the settings panel, on a small scene of its own.
class CacheClearTest : public AppServicesTest {
protected:
    // Wires by hand the references the component needs: the button, its caption and the two
    // sprites. The Image sits on the button's own object because Sprite() reads the shown sprite
    // from there.
    void SetUp() override {
        AppServicesTest::SetUp();
        GameObject* panel = GameObject::Create("Settings");
        GameObject* buttonObject = GameObject::Create("ClearCache", panel);
        buttonObject->AddComponent<Platform::UI::Image>();
        button = buttonObject->AddComponent<Platform::UI::Button>();
        caption = GameObject::Create("Label", buttonObject)->AddComponent<Platform::UI::Text>();
        cacheClear = panel->AddComponent<Morrowgate::KestroCasino::CacheClear>();
        cacheClear->_button = button;
        cacheClear->_countdownText = caption;
        cacheClear->_waitingToClear = Platform::UI::Sprite::Create("waiting", 10, 10);
        cacheClear->_clearSuccess = Platform::UI::Sprite::Create("success", 10, 10);
        Frames(1);
        // Whatever set-up and the first frame posted is dropped, so the event lists in the tests
        // hold only what follows the click.
        events.clear();
    }
    std::string Sprite() const { return button->GetComponent<Platform::UI::Image>()->SpriteName(); }

    Platform::UI::Button* button = nullptr;
    Platform::UI::Text* caption = nullptr;
    Morrowgate::KestroCasino::CacheClear* cacheClear = nullptr;
};

TEST_F(CacheClearTest, CountsDownClearsEverythingAndResetsAfterFiveSeconds) {
    cacheClear->OnClearCacheClicked();
    std::vector<std::string> captions;
    // Each caption is read before its second passes: "3..." at 0 s, "2..." at 1 s and "1..." at 2
    // s. The last pass then moves time to 3 s, when the clearing happens, so the events must still
    // be empty at the start of every pass.
    for (int i = 0; i < 3; ++i) {
        captions.push_back(caption->GetText());
        EXPECT_FALSE(button->interactable);
        EXPECT_TRUE(events.empty());
        Seconds(1);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"3...", "2...", "1..."}));
    // Comparing the whole list fixes the order too: the three caches go first, then the icon
    // events, and the lobby reload comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"CLEAR_WEBVIEW_CACHE manual", "CLEAR_ASSET_BUNDLE_CACHE manual",
                                                "CLEAR_ENGINE_CACHE manual", "INITIAL_MACHINE_ICONS_LOADED false",
                                                "REMAINING_MACHINE_ICONS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED",
                                                "RELOAD_LOBBY_AS_NEW_USER true"}));
    EXPECT_EQ(Platform::Device::VibrationCount(), 1);
    EXPECT_EQ(caption->GetText(), "Cache Cleared");
    EXPECT_EQ(Sprite(), "success");
    // Two switches are involved: the countdown only makes the button non-interactable, while the
    // success state disables the component. The reset has to restore both.
    EXPECT_FALSE(button->Enabled());
    // The two steps bracket the reset: at 4.9 s the success caption still stands, at 5.1 s it is
    // gone.
    Seconds(4.9);
    EXPECT_EQ(caption->GetText(), "Cache Cleared");
    Seconds(0.2);
    EXPECT_EQ(caption->GetText(), "Clear Cache");
    EXPECT_EQ(Sprite(), "waiting");
    EXPECT_TRUE(button->Enabled());
    EXPECT_TRUE(button->interactable);
}

// The panel closes 1 s into the 3 s countdown. The 5 s that follow run well past the moment of
// clearing, so an empty event list shows that the countdown stopped and was not merely hidden.
TEST_F(CacheClearTest, ClosingThePanelStopsTheCountdownAndResetsTheButton) {
    cacheClear->OnClearCacheClicked();
    Seconds(1);
    cacheClear->SetEnabled(false);
    Seconds(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(caption->GetText(), "Clear Cache");
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(button->Enabled());
}

struct StoreCase {
    const char* name;
    const char* manufacturer;
    // Everything in the expected address before the package name, which the test appends
    // unchanged.
    const char* prefix;
};

class AppStorePageTest : public AppServicesTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(AppStorePageTest, TheStorePageIsTheInstallingStoresOwn) {
    auto device = Platform::DeviceInfo::Current();
    device.manufacturer = GetParam().manufacturer;
    device.packageName = "com.example.casino";
    Platform::DeviceInfo::SetCurrent(device);
    // Must come after the new device is set, or an answer kept from an earlier device could decide
    // the store. The call at the end keeps this device's answer from reaching later tests.
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
    Platform::Sdk::SystemBrowser::Clear();
    app->OpenAppInStore();
    EXPECT_EQ(Platform::Sdk::SystemBrowser::OpenedAddresses(),
              std::vector<std::string>{std::string(GetParam().prefix) + "com.example.casino"});
    Ostrel::Core::AppInfo::ForgetCachedAnswersForTests();
}

INSTANTIATE_TEST_SUITE_P(Stores, AppStorePageTest,
                         ::testing::Values(StoreCase{"google_play", "Google", "market://details?id="},
                                           StoreCase{"amazon", "amazon", "amzn://apps/android?p="}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppServicesTest, ConsecutiveDaysSendTheSessionHashAndAnswerOnce) {
    app->SetAuthHash("aGFzaA==");
    http->QueueAnswer(Platform::Net::HttpVerb::Post, "/updateConsDays", 200, R"({"msg":"ok"})");
    std::vector<std::string> heard;
    app->UpdateConsDays([&] { heard.push_back("ok"); }, [&](const std::string& m) { heard.push_back("fail " + m); });
    ASSERT_EQ(http->Requests().size(), 1u);
    // The hash has to appear in the body exactly as it was set, including its trailing equals
    // signs.
    EXPECT_NE(http->Requests()[0].body.find(R"("hash":"aGFzaA==")"), std::string::npos);
    // The request leaves during the call itself, but its answer is held until this point; the
    // callback then needs frames to arrive.
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"ok"}));
}

TEST_F(AppServicesTest, VaultDetailsKeepTheCohortAndReportTheCall) {
    // The request carries the signed-in player's ID, so it needs a profile first.
    SignIn();
    http->QueueAnswer(Platform::Net::HttpVerb::Post, "/piggybank", 200, R"({"Eligible":true,"Cohort":"B"})");
    std::vector<std::string> heard;
    app->GetVaultDetails([&](const auto&, const App::PiggyBankResponse& r) { heard.push_back(r.Eligible ? "eligible" : "not"); },
                         [&](const auto&, const std::string& m) { heard.push_back("fail " + m); });
    ASSERT_EQ(http->Requests().size(), 1u);
    EXPECT_NE(http->Requests()[0].body.find("player-1"), std::string::npos);
    http->CompleteAll();
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, (std::vector<std::string>{"eligible"}));
    EXPECT_EQ(app->VaultCohort(), "B");
    // The trailing 1 marks a successful call; a failed one is reported with 0 and its message.
    EXPECT_EQ(analytics.Calls(), (std::vector<std::string>{"fin_api_call piggy_bank 1"}));
}

// The failure is reported inside the call, since no frame runs before the check. The success
// callback may be null here.
TEST_F(AppServicesTest, VaultDetailsBeforeSignInFailWithoutARequest) {
    std::vector<std::string> heard;
    app->GetVaultDetails(nullptr, [&](const auto&, const std::string& m) { heard.push_back(m); });
    EXPECT_TRUE(http->Requests().empty());
    ASSERT_EQ(heard.size(), 1u);
}

// Only a change is announced: "a" posts, the repeated "a" does not, and "b" posts again, which
// makes two.
TEST_F(AppServicesTest, ANewSessionHashIsAnnouncedOnce) {
    app->SetAuthHash("a");
    app->SetAuthHash("a");
    app->SetAuthHash("b");
    EXPECT_EQ(Count("AUTHHASH_SET"), 2);
}

} // namespace
} // namespace AppTests

namespace AppTests {
namespace {

class AppBoosterTest : public AppServicesTest {
protected:
    // Writes an end time relative to the engine's clock, in the text form the app reads. Negative
    // seconds give a booster that has already ended.
    App::UserInfoBooster EndingIn(double seconds) {
        App::UserInfoBooster booster;
        auto end = engine.UtcNow() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                         std::chrono::duration<double>(seconds));
        booster.endTime = Ostrel::Text::InvariantFormat::RoundTrip(end);
        return booster;
    }
};

TEST_F(AppBoosterTest, TheEarliestRunningBoosterEndsASecondAfterItsTime) {
    App::UserInfoRecord user;
    user.ID = "player-1";
    App::UserInfoBooster unreadable;
    unreadable.endTime = "soon";
    // The list is deliberately out of order: one ended 5 s ago, two run for 30 s and 10 s, and one
    // has no readable end. The 10 s booster is the one to be timed.
    user.Boosters = std::vector<App::UserInfoBooster>{EndingIn(-5), EndingIn(30), EndingIn(10), unreadable};
    app->SetUserInfo(user);
    EXPECT_FALSE(app->IsBoosterActuallyActive(user.Boosters->at(0)));
    EXPECT_TRUE(app->IsBoosterActuallyActive(user.Boosters->at(2)));
    EXPECT_FALSE(app->IsBoosterActuallyActive(unreadable));

    std::vector<std::string> expired;
    Ostrel::Events::Callback listener([&](const Ostrel::Events::IEvent&) { expired.push_back("expired"); });
    // The listener captures a local by reference, so it must be removed before the test returns.
    // An ASSERT between here and the removal could leave it registered.
    Ostrel::Events::EventDispatcher::AddListener("BOOSTER_EXPIRED_EVENT", listener);
    app->ProcessUserBoosters();
    // The end at 10 s plus the extra second makes 11 s, which the checks at 10.9 s and 11.1 s
    // enclose.
    Seconds(10.9);
    EXPECT_TRUE(expired.empty());
    Seconds(0.2);
    EXPECT_EQ(expired.size(), 1u);
    // The expiry asks for the profile again.
    EXPECT_EQ(http->PendingCount(), 1u);
    // This passes the 30 s booster's end as well. Still only one expiry is heard, because one pass
    // times one end and the profile request has not been answered.
    Seconds(30);
    EXPECT_EQ(expired.size(), 1u);
    Ostrel::Events::EventDispatcher::RemoveListener("BOOSTER_EXPIRED_EVENT", listener);
}

TEST_F(AppBoosterTest, AServerClockAheadOfOursShiftsTheEndTimes) {
    App::UserInfoRecord user;
    user.Boosters = std::vector<App::UserInfoBooster>{EndingIn(10)};
    app->SetUserInfo(user);
    // The offset is server time minus our time. An end 10 s ahead of our clock is then already 10
    // s past on a server clock 20 s ahead.
    app->SetTimeDifference(std::chrono::seconds(20));
    EXPECT_FALSE(app->IsBoosterActuallyActive(user.Boosters->at(0)));
}

// A server clock of 2262 moves a booster end of 1678 before the clock's range; an end in the
// general pattern can lie beyond it. Both are refused like an unreadable end.
TEST_F(AppBoosterTest, EndTimesTheClockCannotHoldAreRefused) {
    using namespace std::chrono;
    const auto serverNow = system_clock::time_point(sys_days{year{2262} / 1 / 1});
    App::UserInfoBooster early, late, running;
    // This date fits the clock by itself. Only taking off the offset, more than two centuries,
    // pushes it below the range, so the subtraction has to be checked and not just the parsed
    // value.
    early.endTime = "1678-01-01T00:00:00.0000000Z";
    late.endTime = "01/01/2263 00:00:00";
    // Written in server time: with the offset removed it ends 10 s from now on our clock, and its
    // expiry again falls at 11 s.
    running.endTime = Ostrel::Text::InvariantFormat::RoundTrip(serverNow + 10s);
    App::UserInfoRecord user;
    user.Boosters = std::vector<App::UserInfoBooster>{early, late, running};
    app->SetUserInfo(user);
    app->SetTimeDifference(serverNow - engine.UtcNow());
    EXPECT_FALSE(app->IsBoosterActuallyActive(early));
    EXPECT_FALSE(app->IsBoosterActuallyActive(late));
    EXPECT_TRUE(app->IsBoosterActuallyActive(running));

    int expired = 0;
    Ostrel::Events::Callback listener([&](const Ostrel::Events::IEvent&) { ++expired; });
    Ostrel::Events::EventDispatcher::AddListener("BOOSTER_EXPIRED_EVENT", listener);
    app->ProcessUserBoosters();
    Seconds(10.9);
    EXPECT_EQ(expired, 0);
    Seconds(0.2);
    EXPECT_EQ(expired, 1) << "the readable booster still times its end";
    const auto warnings = log.Messages(Platform::Log::Level::Warning);
    // Two refused boosters give two warnings in total, although the direct checks above and the
    // pass over the profile both deal with them.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& m) { return m.find("booster's end time") != std::string::npos; }),
              2);
    Ostrel::Events::EventDispatcher::RemoveListener("BOOSTER_EXPIRED_EVENT", listener);
}

TEST_F(AppServicesTest, QuittingReleasesTheSoundManager) {
    auto* audio = Platform::GameObject::Create("AudioManager")->AddComponent<Morrowgate::KestroCasino::AudioManager>();
    Frames(1);
    // Shows that the library was really loaded, without which the null check after quitting would
    // prove nothing.
    ASSERT_NE(audio->soundLibrary, nullptr);
    engine.Quit();
    // The component is still read after Quit, so quitting must release what it holds while leaving
    // the component itself in place.
    EXPECT_EQ(audio->soundLibrary, nullptr);
    EXPECT_TRUE(audio->sources.empty());
}

} // namespace
} // namespace AppTests
