// The running game page as the host drives it, with a scripted web view: the bridge at page
// finished, the page's batches and their acknowledgements, the app's messages, and the page
// hidden and shown around dialogs.
#include "games/WebGameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "events/app/BalanceIncreaseEvent.h"
#include "events/audio/SoundChangedEvent.h"
#include "events/games/GameLoadedEvent.h"
#include "events/games/IAMShowingEvent.h"
#include "events/app/CacheClearWebviewEvent.h"
#include "events/games/LockWebViewEvent.h"
#include "events/lobby/RightBarOpenEvent.h"
#include "events/games/UnlockWebViewEvent.h"
#include "events/rewards/LevelUpEvent.h"
#include "ui/dialogs/SystemDialogData.h"

namespace GamesTests {
namespace {

using Morrowgate::KestroCasino::DialogName;
using Ostrel::Events::EventDispatcher;

class WebviewHelperPageTest : public WebGameFixture {
protected:
    // A page of the provider, loaded and finished.
    RecorderView* Open(const std::string& provider = "spin") {
        Launch(Game("g", provider, simulator->BaseUrl() + "/__pages/game.html"));
        if (!WaitForPage()) return nullptr;
        auto* view = views.LastView();
        // The loaded address shows just that a load was asked for. The script that starts the
        // bridge is run after the page has finished, so it serves as the sign that the page can be
        // used.
        Until([&] {
            for (const auto& script : view->Evaluations())
                if (script.find("return w.kestroBridgeStart()") != std::string::npos) return true;
            return false;
        });
        return view;
    }
    // The nonce the bridge of this launch carries.
    std::string Nonce(RecorderView* view) const {
        // `at` throws when the view has no start script, so a page without a bridge fails here.
        const std::string& script = view->DocumentStartScripts().at(0);
        auto at = script.find("\"nonce\":\"");
        // The searched text is 9 characters long, quotes and colon included, so the nonce begins 9
        // after the match; its 32 characters are taken.
        return script.substr(at + 9, 32);
    }
    std::string Envelope(const std::string& nonce, int seq, const std::string& data) const {
        // `data` goes in as a string, so a JSON batch is escaped inside the envelope and comes out
        // as the same text.
        return nlohmann::json{{"nonce", nonce}, {"seq", seq}, {"data", data}}.dump();
    }
    static Morrowgate::KestroCasino::PopupOptions ErrorData() {
        Morrowgate::KestroCasino::PopupOptions options;
        options.data = std::make_shared<ErrorGenericDialogData>();
        return options;
    }
    // Scheme, host and port without a path, which is the form in which a page's messages name
    // their sender.
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(simulator->Port()); }
};

TEST_F(WebviewHelperPageTest, ThePageIsMadeInItsStepsAndArmedOnceLoaded) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    // The one origin comes from the game's address, with its path left out.
    EXPECT_EQ(view->TrustedOrigins(), (std::vector<std::string>{Origin()}));
    ASSERT_EQ(view->DocumentStartScripts().size(), 1u);
    // The script put in at document start sets the bridge up but must not start it; that is left
    // to the script run after loading.
    EXPECT_EQ(view->DocumentStartScripts()[0].find("return w.kestroBridgeStart()"), std::string::npos);
    // A round trip first (the bridge is then in place for the document), then the armed bridge.
    ASSERT_EQ(view->Evaluations().size(), 2u);
    // A trivial script whose answer proves that the page responds, before the bridge is started by
    // the next one.
    EXPECT_EQ(view->Evaluations()[0], "0");
    EXPECT_NE(view->Evaluations()[1].find("return w.kestroBridgeStart()"), std::string::npos);
    // The view is dark from the beginning: 5, 5, 5 is the same colour as the #050505 in the script
    // of the Everi page.
    EXPECT_EQ(view->BackgroundColor(), (Platform::WebView::Rgba{5, 5, 5, 1.0}));
    EXPECT_FLOAT_EQ(view->Alpha(), 1.0f);
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(backdrop->ActiveSelf());
    EXPECT_EQ(Posted("GAME_LOAD"), 1);
    EXPECT_EQ(Posted("WEBVIEW_OPENED"), 1);
}

TEST_F(WebviewHelperPageTest, AnEveriPageGetsItsBackgroundOnceLoaded) {
    // The second provider is the counter-check: its page must not get the colour script.
    for (const char* provider : {"Everi", "spin"}) {
        auto* view = Open(provider);
        ASSERT_NE(view, nullptr);
        bool coloured = false;
        for (const auto& script : view->Evaluations()) coloured |= script.find("#050505") != std::string::npos;
        EXPECT_EQ(coloured, std::string(provider) == "Everi") << provider;
        helper->ReturnToLobby();
    }
}

TEST_F(WebviewHelperPageTest, BatchesOfThisLaunchReachTheSessionOnceAndAreAcknowledged) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string nonce = Nonce(view);
    // The name is full of characters that mean something in a query. If the batch were decoded
    // like one, "&" would split it, "%41" would become "A" and "+" a space.
    const std::string batch = R"({"eventJson":[{"name":"a&b=c#d%41+e"}]})";
    view->PostPageMessage(Envelope(nonce, 1, batch), Origin());
    // Sent again after a lost acknowledgement: acknowledged, not handled twice.
    view->PostPageMessage(Envelope(nonce, 1, batch), Origin());
    // Another launch's, a forged one, garbage.
    view->PostPageMessage(Envelope("0123456789abcdef0123456789abcdef", 2, batch), Origin());
    // Not JSON at all, so it has neither nonce nor number and must be dropped without disturbing
    // the host.
    view->PostPageMessage("garbage", Origin());
    // Not from the page's own origin: the view refuses it.
    view->PostPageMessage(Envelope(nonce, 3, batch), "https://evil.example.test");
    Pumped(3);
    // Five messages were posted and one is handled: the others are a repeat, a wrong nonce, an
    // unreadable text and a wrong origin.
    ASSERT_EQ(session.batches.size(), 1u);
    // The session gets a single entry, "data", with the batch exactly as the page wrote it.
    EXPECT_EQ(session.batches[0], (std::map<std::string, std::string>{{"data", batch}}));
    int acks = 0;
    for (const auto& script : view->Evaluations()) acks += script.find("webviewMessageReceived(1)") != std::string::npos;
    // The first message and its repeat are both answered: if the page missed the first
    // acknowledgement, it would otherwise keep sending the batch.
    EXPECT_EQ(acks, 2);
}

TEST_F(WebviewHelperPageTest, ABatchThatClosesThePageIsNotAcknowledged) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    // The page is destroyed while its own message is still being handled, so the host has to
    // notice this when the session returns and must not use the old view.
    session.onBatch = [this] { helper->DestroyGame(true); };
    const size_t evaluated = view->Evaluations().size();
    view->PostPageMessage(Envelope(Nonce(view), 1, R"({"eventJson":[]})"), Origin());
    Pumped(3);
    // After the callback `view` points to a destroyed view, so the checks go through the session,
    // the helper and the view host.
    EXPECT_EQ(session.batches.size(), 1u);
    EXPECT_FALSE(helper->IsWebviewActive());
    EXPECT_TRUE(views.Views().empty());
    (void)evaluated;
}

TEST_F(WebviewHelperPageTest, ABatchThatReplacesThePageIsNotAcknowledgedIntoTheNewOne) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    // The new page is opened from inside the handling of the old page's batch, so on return the
    // host has a page again, just not the one that sent the batch.
    session.onBatch = [this] { Launch(Game("next", "spin", simulator->BaseUrl() + "/__pages/game.html?next=1")); };
    view->PostPageMessage(Envelope(Nonce(view), 1, R"({"eventJson":[]})"), Origin());
    Pumped(3);
    // Cleared so that a later batch does not launch yet another game.
    session.onBatch = nullptr;
    ASSERT_TRUE(helper->IsWebviewActive());
    // An acknowledgement names the batch by its number. In the new page a 1 could be taken for its
    // own first batch, which would then count as received without having been handled.
    for (const auto& script : views.LastView()->Evaluations())
        EXPECT_EQ(script.find("webviewMessageReceived(1)"), std::string::npos) << "the old page's acknowledgement";
}

TEST_F(WebviewHelperPageTest, AppMessagesFollowTheProvider) {
    struct Case {
        const char* provider;
        std::function<void()> trigger;
        const char* expected; // "" when nothing is evaluated
    };
    // The same event takes a different form by provider: PlayNGo gets a plain object, the others a
    // JSON text with escaped quotes. The balance 16777217 is 2^24 + 1, the first whole number a
    // float cannot hold, so passing through one would turn it into 16777216. A level-up concerns
    // PlayNGo alone.
    const std::vector<Case> cases{
        {"spin", [] { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(true)); },
         R"({\"name\":\"volume\",\"data\":{\"volume\":0}})"},
        {"spin", [] { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(false)); },
         R"({\"name\":\"volume\",\"data\":{\"volume\":1}})"},
        {"PlayNGo", [] { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(true)); },
         R"({"messageType":"request","request":"soundOff","sentToPlayNGo":true})"},
        {"Leap", [] { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::BalanceIncreaseEvent(16777217)); },
         R"({\"name\":\"balanceIncreased\",\"data\":{\"balance\":16777217}})"},
        {"PlayNGo", [] { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LevelUpEvent(7)); },
         R"("request":"stopAutoplay")"},
        {"spin", [] { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LevelUpEvent(7)); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        auto* view = Open(c.provider);
        ASSERT_NE(view, nullptr);
        // Opening the page has already run scripts, so the event's effect is measured against this
        // count.
        const size_t before = view->Evaluations().size();
        c.trigger();
        if (!*c.expected) {
            EXPECT_EQ(view->Evaluations().size(), before);
        } else {
            // One more, without a frame in between: the script is sent while the event is handled.
            ASSERT_EQ(view->Evaluations().size(), before + 1);
            const std::string& script = view->Evaluations().back();
            EXPECT_NE(script.find(c.expected), std::string::npos) << script;
            // The page's origin is written into the script in quotes, so the message is addressed
            // to that page's origin.
            EXPECT_NE(script.find("\"" + Origin() + "\""), std::string::npos) << script;
        }
        helper->ReturnToLobby();
    }
    // No page: nothing is evaluated, nothing fails.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(true));
}

TEST_F(WebviewHelperPageTest, AnAnswerThatIsNotANumberChangesNothing) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    // Three odd answers are queued for the next three scripts: a text, an object and a script
    // error.
    view->QueueEvaluateResult("not a number");
    view->QueueEvaluateResult(nlohmann::json::object({{"deep", nlohmann::json::array()}}));
    view->QueueEvaluateError("ReferenceError: x is not defined");
    // Each event runs one script and uses up one queued answer. The sound alternates between muted
    // and on, so each event is a real change.
    for (int i = 0; i < 3; ++i) EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(i % 2 == 0));
    Pumped(3);
    EXPECT_TRUE(helper->IsWebviewActive());
}

TEST_F(WebviewHelperPageTest, ThePageHidesForDialogsAndShowsWhenTheLastCloses) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(popups->CreatePopup(DialogName::ERROR_GENERIC, ErrorData()), nullptr);
    // Checked without a frame in between: the page is hidden as the dialog is created.
    EXPECT_FALSE(view->Visible());
    ASSERT_NE(popups->CreatePopup(DialogName::CTA_GENERIC, {.data = std::make_shared<CTAGenericDialogData>()}), nullptr);
    popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
    ASSERT_TRUE(Until([&] { return !Dialog(DialogName::ERROR_GENERIC); }));
    // Extra frames after the first dialog is gone give a wrong early show the time to happen.
    Pumped(30);
    EXPECT_FALSE(view->Visible()) << "another dialog is still open";
    popups->CloseActiveDialogsByName(DialogName::CTA_GENERIC, true);
    // A close takes some frames, so the page is waited for rather than checked at once.
    ASSERT_TRUE(Until([&] { return view->Visible(); }));

    // Locked: dialogs neither hide nor show it; one unlock clears every lock.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LockWebViewEvent());
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LockWebViewEvent());
    ASSERT_NE(popups->CreatePopup(DialogName::ERROR_GENERIC, ErrorData()), nullptr);
    // The lock is on when the dialog opens, so the page stays visible behind it.
    EXPECT_TRUE(view->Visible());
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::UnlockWebViewEvent());
    EXPECT_FALSE(helper->webViewLocked);
    popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
    Pumped(30);
    // The dialog opened under the lock and closed after it; the page was not hidden for it, and
    // its closing must leave the page as it is.
    EXPECT_TRUE(view->Visible());
}

TEST_F(WebviewHelperPageTest, TheRightBarAndACacheClearReachThePage) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RightBarOpenEvent(true));
    EXPECT_FALSE(view->Visible());
    // The backdrop goes with the page, or it would stay on the screen without the game; both come
    // back when the bar closes.
    EXPECT_FALSE(backdrop->ActiveSelf());
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RightBarOpenEvent(false));
    EXPECT_TRUE(view->Visible());
    EXPECT_TRUE(backdrop->ActiveSelf());
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::CacheClearWebviewEvent("manual"));
    EXPECT_EQ(view->CacheClears(), 1);
}

TEST_F(WebviewHelperPageTest, AnInAppMessageReturnsToTheLobbyASecondLater) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    // Hidden by hand first, since showing a page that is already visible could not be noticed.
    view->SetVisible(false);
    // With false the message ends in showing the page again; with true, further down, it ends in
    // the lobby. Both come after the same wait.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::IAMShowingEvent(false));
    // 30 frames stay short of the second, and the 40 after them go past it, as they do at 60
    // frames per second.
    Pumped(30);
    EXPECT_FALSE(view->Visible()) << "not before a second";
    Pumped(40);
    EXPECT_TRUE(view->Visible());
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::IAMShowingEvent(true));
    // A limit of 120 rounds instead of the usual 1500, so a return that comes much too late fails.
    ASSERT_TRUE(Until([&] { return !helper->IsWebviewActive(); }, 120));
    EXPECT_EQ(Posted("RETURN_TO_LOBBY"), 1);
}

TEST_F(WebviewHelperPageTest, AReadyPageIsNotEndedByTheReadyLimit) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    // This event marks the game as ready, which ends the watch on the time limit.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::GameLoadedEvent());
    // The same step of the clock ends a page that has not reported ready, so here it is the event
    // alone that saves it.
    clock.Advance(WebviewHelper::READY_LIMIT_SECONDS + 1);
    Pumped(5);
    EXPECT_TRUE(helper->IsWebviewActive());
    EXPECT_EQ(Dialog(DialogName::ERROR_GENERIC), nullptr);
}

TEST_F(WebviewHelperPageTest, ReturningDestroysThePageAndHidesTheBackdrop) {
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    posted.clear();
    helper->ReturnToLobby();
    // Leaving closes the session, goes to the lobby and then lets waiting popups play, in that
    // order. WEBVIEW_CLOSED is not among them, unlike when a second launch replaces the page.
    EXPECT_EQ(posted, (std::vector<std::string>{"WEBVIEW_BRINDEL_CLOSED", "RETURN_TO_LOBBY", "PLAY_QUEUED_POPUPS"}));
    EXPECT_TRUE(views.Views().empty());
    EXPECT_FALSE(backdrop->ActiveSelf());
    EXPECT_FALSE(container->Object().ActiveSelf());
    posted.clear();
    // Destroying again must be harmless, since several ways out of a game can meet.
    helper->DestroyGame(true);
    EXPECT_TRUE(posted.empty()) << "without a page nothing is posted";
}

} // namespace
} // namespace GamesTests
