/*
 * Drives the connection handler with posted loss, reconnect and failure events and checks what the
 * player sees and what is reported. A loss starts a pulsing overlay and a count of seconds; a
 * reconnect hides the overlay and reports the seconds, while a failure reports them and opens the
 * lost-connection dialog with a running attempt count. The tests move time on themselves with
 * Frames and Seconds, so checks on an exact number of seconds depend on the order of those steps
 * and the events.
 */
#include <gtest/gtest.h>

#include "ConnectionUiFixture.h"
#include "platform/ui/Text.h"

namespace ConnectionUiTest {
namespace {

constexpr const char* kSignInAgain = "Unable to re-connect, please login again.";

class PoorNetworkHandlerTest : public ConnectionUiFixture {
protected:
    // The player's Retry in an open lost-connection dialog below the sign-in count, which
    // connects again and closes the dialog.
    void RetryAndWaitClosed() {
        // ASSERT macros need a void function, and a failure here leaves only this helper, not the
        // test that called it.
        ASSERT_NE(LostDialog(), nullptr);
        LostDialog()->GetButton(0)->onClick.Invoke();
        ASSERT_TRUE(FramesUntil([&] { return LostDialog() == nullptr; }, 10));
    }
    float Alpha() const { return handler->whiteBG.Get()->GetComponent<Platform::UI::Image>()->Alpha(); }
};

TEST_F(PoorNetworkHandlerTest, TheOverlayPulsesWhileReconnectingAndHidesOnReconnect) {
    EXPECT_FALSE(OverlayShown());
    Post(BrindelEventType::CONNECTION_LOST);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(handler->reconnectingImage.Get()->Object().ActiveSelf());
    // Half a second runs here and 2.5 more below, which makes the 3 seconds that the reconnect
    // reports.
    Frames(2, 0.25);
    EXPECT_LT(Alpha(), 1.0f);
    EXPECT_GT(Alpha(), 0.5f);
    Seconds(2.5);
    EXPECT_TRUE(OverlayShown());
    Post(BrindelEventType::RECONNECTED);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(handler->reconnectingImage.Get()->Object().ActiveSelf());
    EXPECT_EQ(analytics.Calls(), (std::vector<std::string>{"socket_connection|socket_reconnect|3|-|"}));
    EXPECT_EQ(handler->reconnectionTime, 0.0f);
    EXPECT_EQ(HandledErrors(), (std::vector<std::string>{"PoorNetworkHandler: CONNECTION_LOST"}));
}

TEST_F(PoorNetworkHandlerTest, ALossTwiceOrSoonAfterAReconnectRunsOnePulse) {
    Post(BrindelEventType::CONNECTION_LOST);
    // A second loss must not start a second pulse: two side by side would count 4 after two
    // seconds instead of 2.
    Post(BrindelEventType::CONNECTION_LOST);
    Seconds(2);
    EXPECT_EQ(handler->reconnectionTime, 2.0f);

    // Lost again half a second after the reconnect, while the old pulse would still be waiting.
    Frames(1, 0.5);
    Post(BrindelEventType::RECONNECTED);
    Frames(1, 0.25);
    Post(BrindelEventType::CONNECTION_LOST);
    EXPECT_TRUE(OverlayShown());
    // The count starts from zero at the new loss. Seconds kept from the first loss, or an old
    // pulse still running beside the new one, would push it past 3.
    Seconds(3);
    EXPECT_EQ(handler->reconnectionTime, 3.0f);
    Post(BrindelEventType::RECONNECTED);
    EXPECT_EQ(analytics.Calls().back(), "socket_connection|socket_reconnect|3|-|");
}

TEST_F(PoorNetworkHandlerTest, AFailureHidesTheOverlayAtTheNextSecondAndOpensTheDialog) {
    Post(BrindelEventType::CONNECTION_LOST);
    Seconds(2.25);
    Post(BrindelEventType::RECONNECT_FAILED);
    // The report holds whole seconds, so 2.25 goes out as 2.
    EXPECT_EQ(analytics.Calls(), (std::vector<std::string>{"socket_connection|socket_disconnect|2|-|"}));
    ASSERT_NE(LostDialog(), nullptr);
    EXPECT_EQ(LostDialog()->connectionAttempts, 1);
    EXPECT_EQ(LostDialogBody(), ConnectionTemplates::kLostConnectionBody);
    EXPECT_TRUE(OverlayShown());
    // A failure does not hide the overlay itself; the pulse does so at its next full second. From
    // 2.25 this step runs to 3.25 and so passes 3.
    Seconds(1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(handler->IsTweenRoutine);
    EXPECT_EQ(HandledErrors(),
              (std::vector<std::string>{"PoorNetworkHandler: CONNECTION_LOST", "PoorNetworkHandler: RECONNECT_FAILED"}));
}

TEST_F(PoorNetworkHandlerTest, AFailureWhileTheDialogIsOpenIsNotCounted) {
    Post(BrindelEventType::RECONNECT_FAILED);
    Frames(2);
    Post(BrindelEventType::RECONNECT_FAILED);
    EXPECT_EQ(handler->reconnectAttempts, 1);
    EXPECT_EQ(popups->GetActiveDialogCount(), 1);
    // Both failures are reported, though only the first raised the attempt count and opened a
    // dialog.
    EXPECT_EQ(analytics.Calls().size(), 2u);
}

TEST_F(PoorNetworkHandlerTest, TheFourthFailureInARowAsksForAFreshSignIn) {
    const struct {
        const char* body;
        int attempts;
    } expected[] = {{ConnectionTemplates::kLostConnectionBody, 1}, {ConnectionTemplates::kLostConnectionBody, 2},
                    {ConnectionTemplates::kLostConnectionBody, 3}, {kSignInAgain, 4},
                    {ConnectionTemplates::kLostConnectionBody, 1}};
    // The rounds share one handler, so the count builds up: 1, 2, 3, then 4, which swaps the body
    // text. The fifth round is back at 1, because the sign-in request ends the run.
    for (size_t i = 0; i < std::size(expected); ++i) {
        Post(BrindelEventType::RECONNECT_FAILED);
        Frames(2);
        ASSERT_NE(LostDialog(), nullptr) << i;
        EXPECT_EQ(LostDialogBody(), expected[i].body) << i;
        EXPECT_EQ(LostDialog()->connectionAttempts, expected[i].attempts) << i;
        if (expected[i].attempts > 3) {
            // The sign-in dialog's button reloads the lobby; the reload closes every dialog.
            LostDialog()->GetButton(0)->onClick.Invoke();
            EXPECT_EQ(events.back(), "RELOAD_LOBBY_AS_NEW_USER false");
            popups->CloseAllActiveDialogs(true);
            Frames(1);
        } else {
            RetryAndWaitClosed();
        }
    }
}

TEST_F(PoorNetworkHandlerTest, AReconnectBetweenFailuresStartsTheCountAgain) {
    // Three failures, each closed with Retry, bring the count to 3, so one more would ask for a
    // fresh sign-in. Retry alone does not clear the count; the RECONNECTED event does.
    for (int i = 0; i < 3; ++i) {
        Post(BrindelEventType::RECONNECT_FAILED);
        Frames(2);
        RetryAndWaitClosed();
    }
    Post(BrindelEventType::RECONNECTED);
    Post(BrindelEventType::RECONNECT_FAILED);
    Frames(2);
    EXPECT_EQ(LostDialog()->connectionAttempts, 1);
    EXPECT_EQ(LostDialogBody(), ConnectionTemplates::kLostConnectionBody);
}

TEST_F(PoorNetworkHandlerTest, ADestroyedHandlerNoLongerListens) {
    handler->Object().Destroy();
    Frames(1);
    Post(BrindelEventType::CONNECTION_LOST);
    Post(BrindelEventType::RECONNECT_FAILED);
    Post(BrindelEventType::RECONNECTED);
    // A subscription that outlived the object would show up in one of these three: a handled
    // error, a dialog or an analytics call.
    EXPECT_TRUE(HandledErrors().empty());
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
    EXPECT_TRUE(analytics.Calls().empty());
}

} // namespace
} // namespace ConnectionUiTest
