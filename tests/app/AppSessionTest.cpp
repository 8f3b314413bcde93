// The focus rule: what a return from the background does, and the session-expired dialog.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "framework/text/InvariantFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/KBDialog.h"

namespace AppTests {
namespace {

// Simulates leaving and returning to the game, and checks whether the return counts as a new
// session. Background drives one absence: it stores a start on focus loss, moves the clock and
// regains focus. A new session posts its event and, for a signed-in player, leads to the
// session-expired dialog, which can be held back by a force-reload block or queued behind reward
// dialogs. Closing that dialog fetches the configuration again and reloads the lobby. Most counts
// depend on clearing the events after sign-in or starting from a known number.
class AppSessionTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MakeApp();
    }
    Platform::LocalSettings& Settings() { return *Platform::LocalSettings::Current(); }
    // Loses focus on a whole second, stays away for the seconds given and comes back.
    void Background(double seconds) {
        // A whole-second start keeps fractions out of the stored text, so an absence of exactly
        // 600 s can be told from one slightly longer.
        auto start = std::chrono::ceil<std::chrono::seconds>(engine.UtcNow());
        clock.SetUtcNow(start);
        LoseFocus();
        Away(seconds);
        // Sets the end exactly, whatever the clock did during Away, so the measured absence is the
        // number given.
        clock.SetUtcNow(start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                    std::chrono::duration<double>(seconds)));
        RegainFocus();
        Frames(1);
    }
    // A dialog that is still opening, or is inactive behind another, does not count as open. The
    // cast also yields null when no dialog is there.
    bool SessionExpiredOpen() const {
        auto* dialog = dynamic_cast<ErrorGenericDialog*>(popups->GetActiveDialog(DialogName::ERROR_GENERIC));
        return dialog && dialog->IsOpenComplete() && dialog->Object().ActiveSelf();
    }
    // The forced close is followed by three frames so that the popups can react to the gap before
    // a test looks again.
    void CloseDialog(DialogName name) {
        popups->CloseActiveDialogsByName(name, true);
        Frames(3);
    }
};

// One return from the background, from a stated start.
struct ReturnCase {
    const char* name;
    // Stored "AppBackgroundStart": "none", "garbage", "1700" (too long ago for the clock to
    // measure), or the focus loss of the return itself.
    const char* stored;
    bool configured;  // threshold 600 s from the configuration, else 0
    double secondsAway;
    // Decides every expectation at once: a new session posts its event, shows the dialog and
    // reports the reload, while any other return only allows marketing again.
    bool newSession;
};

class AppReturnTest : public AppSessionTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(AppReturnTest, AReturnIsANewSessionOnlyBeyondTheThreshold) {
    const auto& c = GetParam();
    if (c.configured) LoadConfig({.threshold = 600});
    SignIn();
    events.clear();
    const std::string stored = c.stored;
    // A start that is present but unusable must be logged, whereas a missing one is handled
    // without a warning.
    const bool refused = stored == "garbage" || stored == "1700";
    if (stored == "none" || refused) {
        // Focus loss writes its own start, so it has to come first; the planted value replaces it
        // before focus returns.
        LoseFocus();
        Settings().DeleteKey(App::APP_BACKGROUNDED_KEY);
        if (stored == "garbage") Settings().SetString(App::APP_BACKGROUNDED_KEY, "yesterday-ish");
        if (stored == "1700") Settings().SetString(App::APP_BACKGROUNDED_KEY, "1700-01-01T00:00:00.0000000Z");
        Away(c.secondsAway);
        RegainFocus();
        Frames(1);
    } else {
        Background(c.secondsAway);
    }
    EXPECT_EQ(Count("NEW_SESSION"), c.newSession ? 1 : 0);
    EXPECT_EQ(Count("MARKETING_EVENTS_ALLOWED true"), c.newSession ? 0 : 1);
    EXPECT_EQ(SessionExpiredOpen(), c.newSession);
    EXPECT_EQ(analytics.Calls().back() == "force_reload", c.newSession);
    // The return is stored as the new start, readable.
    EXPECT_TRUE(Ostrel::Text::InvariantFormat::ParseRoundTrip(Settings().GetString(App::APP_BACKGROUNDED_KEY)));
    EXPECT_EQ(log.Contains(Platform::Log::Level::Warning, "background start"), refused);
}

// The 599, 600 and 601 s cases show that the absence must exceed the threshold, not just reach it.
// A start that is missing or unusable counts as a new session even after 1 s, and with a threshold
// of 0 an absence of 0.25 s is enough.
INSTANTIATE_TEST_SUITE_P(
    Returns, AppReturnTest,
    ::testing::Values(ReturnCase{"nothing_stored", "none", true, 1, true},
                      ReturnCase{"unreadable_start", "garbage", true, 1, true},
                      ReturnCase{"start_beyond_the_clocks_durations", "1700", true, 1, true},
                      ReturnCase{"within_threshold", "focus", true, 599, false},
                      ReturnCase{"exactly_the_threshold", "focus", true, 600, false},
                      ReturnCase{"beyond_threshold", "focus", true, 601, true},
                      ReturnCase{"threshold_zero_any_absence", "focus", false, 0.25, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppSessionTest, FocusLossStopsMarketingAndStoresTheTime) {
    LoseFocus();
    EXPECT_EQ(events, (std::vector<std::string>{"MARKETING_EVENTS_ALLOWED false"}));
    auto stored = Ostrel::Text::InvariantFormat::ParseRoundTrip(Settings().GetString(App::APP_BACKGROUNDED_KEY));
    ASSERT_TRUE(stored);
    // The stored text may hold fewer digits than the clock, so the two are compared within a
    // microsecond and not for equality.
    EXPECT_LT(std::chrono::abs(*stored - engine.UtcNow()), std::chrono::microseconds(1));
}

TEST_F(AppSessionTest, TheDialogWaitsForTheForceReloadBlockAndASecondReturnStartsNothing) {
    LoadConfig({.threshold = 10});
    SignIn();
    // The block is in place before the return, so the new session is announced at once but its
    // dialog has to wait.
    PostForceReloadBlock(true);
    Background(11);
    EXPECT_EQ(Count("NEW_SESSION"), 1);
    EXPECT_TRUE(app->IsForceReloadRoutineRunning());
    // Thirty idle frames show that the dialog waits for the block itself and not for some short
    // delay.
    Frames(30);
    EXPECT_FALSE(IsOpen(DialogName::ERROR_GENERIC));

    events.clear();
    // This absence is over the threshold too, but the first return's routine is still waiting. It
    // must not start a second session, yet marketing has to resume.
    Background(11);
    EXPECT_EQ(Count("NEW_SESSION"), 0);
    EXPECT_EQ(Count("MARKETING_EVENTS_ALLOWED true"), 1);

    PostForceReloadBlock(false);
    Frames(3);
    EXPECT_TRUE(SessionExpiredOpen());
    EXPECT_FALSE(app->IsForceReloadRoutineRunning());
    auto* dialog = dynamic_cast<ErrorGenericDialog*>(popups->GetActiveDialog(DialogName::ERROR_GENERIC));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->titleText, nullptr);
    EXPECT_EQ(dialog->titleText->GetText(), App::SESSION_EXPIRED_TITLE);
    EXPECT_EQ(dialog->bodyText->GetText(), App::SESSION_EXPIRED_BODY);
}

// Nothing lifts a block for a level rise until the level-up moment exists, so none is taken.
TEST_F(AppSessionTest, ALevelRiseDoesNotHoldTheDialogBack) {
    LoadConfig({.threshold = 10});
    SignIn();
    // A copy of the current profile with only the level raised, so the app sees the same player
    // levelling up and not a change of user.
    App::UserInfoRecord risen = *app->UserInfo();
    risen.XpLevel += 1;
    app->SetUserInfo(risen);
    Background(11);
    Frames(3);
    EXPECT_TRUE(SessionExpiredOpen());
    EXPECT_FALSE(app->IsForceReloadRoutineRunning());
}

TEST_F(AppSessionTest, BehindTwoRewardDialogsExactlyOneDialogIsQueuedAndOpensWhenTheyAreGone) {
    LoadConfig({.threshold = 10});
    SignIn();
    Open(DialogName::PURCHASE_CONFIRM);
    Open(DialogName::LEVEL_UP_MOMENT);
    // Cleared so that the later check can show that a dialog which is only queued has not yet been
    // reported.
    analytics.Clear();
    Background(11);
    EXPECT_EQ(Count("PLAY_QUEUED_POPUPS"), 1);
    EXPECT_EQ(popups->QueuedCount(), 1u);
    EXPECT_FALSE(SessionExpiredOpen());
    EXPECT_TRUE(analytics.Calls().empty());

    // One reward dialog is still open after this, so the queued dialog must stay where it is.
    CloseDialog(DialogName::PURCHASE_CONFIRM);
    EXPECT_FALSE(SessionExpiredOpen());
    CloseDialog(DialogName::LEVEL_UP_MOMENT);
    ASSERT_TRUE(FramesUntil([&] { return SessionExpiredOpen(); }, 120));
    EXPECT_EQ(popups->GetActiveDialogCount(), 1);
}

TEST_F(AppSessionTest, ClosingTheDialogRefetchesAndReloadsTheLobby) {
    LoadConfig({.threshold = 10});
    SignIn();
    Background(11);
    ASSERT_TRUE(SessionExpiredOpen());
    const int requestsBefore = ConfigRequests();
    events.clear();
    // Queued before the click, because closing the dialog is what sends the next configuration
    // request.
    QueueConfig({.threshold = 10});
    auto* dialog = popups->GetActiveDialog(DialogName::ERROR_GENERIC);
    ASSERT_FALSE(dialog->actionButtons.empty());
    dialog->actionButtons[0]->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return Count("RELOAD_LOBBY_AS_NEW_USER true") == 1; }, 120));
    EXPECT_EQ(ConfigRequests(), requestsBefore + 1);
    std::vector<std::string> relogin;
    // Keeps only the events of these three families, so that others posted in between do not
    // matter while the order of these still does.
    for (const auto& e : events)
        if (e.rfind("BALANCE", 0) == 0 || e.rfind("RESET", 0) == 0 || e.rfind("RELOAD", 0) == 0) relogin.push_back(e);
    EXPECT_EQ(relogin, (std::vector<std::string>{"BALANCE_UPDATES_BLOCKED false Force Reload false",
                                                 "RESET_NAV_HOME_BUTTON_STACK", "RELOAD_LOBBY_AS_NEW_USER true"}));
    // Answers what the reload has sent, so no request is left waiting when the test ends.
    AnswerRequests();
}

TEST_F(AppSessionTest, AnOpenSessionExpiredDialogIsNotShownTwice) {
    LoadConfig({.threshold = 10});
    SignIn();
    Open(DialogName::PURCHASE_CONFIRM);
    Background(11);
    ASSERT_EQ(popups->QueuedCount(), 1u);
    // Here the first return has finished its work and left a queued dialog, so the second does
    // announce a new session. It must find that dialog and not queue another.
    Background(11);
    EXPECT_EQ(popups->QueuedCount(), 1u);
    EXPECT_EQ(Count("NEW_SESSION"), 2);
}

TEST_F(AppSessionTest, BeforeSignInAReturnOnlyRefetchesTheConfiguration) {
    LoadConfig({.threshold = 10});
    QueueConfig({.threshold = 10});
    Background(11);
    EXPECT_EQ(Count("NEW_SESSION"), 1);
    // One request from loading the configuration and one from the return.
    EXPECT_EQ(ConfigRequests(), 2);
    EXPECT_FALSE(IsOpen(DialogName::ERROR_GENERIC));
    AnswerRequests();
}

// The platform reports a focus gain while the lobby's start-up fetch is on its way: the lobby
// still hears its answer, and no second request goes out.
TEST_F(AppSessionTest, AReturnDuringTheStartUpFetchLeavesTheLobbyItsAnswer) {
    QueueConfig({.threshold = 10});
    // No configuration has been loaded, so the threshold is 0 and the 1 s absence below counts as
    // a new session.
    app->FetchServerConfig([&] { pair.push_back("lobby success"); }, [&](const std::string&) { pair.push_back("lobby fail"); });
    Background(1);
    EXPECT_EQ(Count("NEW_SESSION"), 1);
    // The return would fetch as well, but it has to share the request already under way.
    EXPECT_EQ(ConfigRequests(), 1);
    AnswerRequests();
    EXPECT_EQ(pair, (std::vector<std::string>{"lobby success"}));
}

} // namespace
} // namespace AppTests
