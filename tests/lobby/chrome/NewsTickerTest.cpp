/*
 * Tests the scrolling news strip by handing it headline lists directly and stepping the clock
 * frame by frame. OnNewsSuccess fills the row, which waits half a second, slides left at a fixed
 * speed and then moves its last headline to the front for the next pass. Events steer it: a news
 * change marks the list as stale, and a return to the lobby either refetches or resumes the
 * scroll. Position, order and the running state of the scroll routine are what the tests read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChromeFixture.h"
#include "events/lobby/NewsChangeEvent.h"
#include "events/lobby/RightBarOpenEvent.h"
#include "lobby/DeepLinkRouterLink.h"
#include "lobby/chrome/NewsTicker.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

using namespace ChromeTests;
using NewsResponse = NewsTicker::NewsResponse;

namespace {

// Keeps the two ways of handing over a link apart, so a test can show that a headline's action
// arrives as a payload and never as an address.
class RecordingRouter : public Morrowgate::KestroCasino::DeepLinkRouterLink {
public:
    void SpecializedDeeplinkHandler(const std::string& address) override { addresses.push_back(address); }
    void HandlePayloadDirect(const std::string& payload) override { payloads.push_back(payload); }
    std::vector<std::string> addresses;
    std::vector<std::string> payloads;
};

// The default empty action makes a headline that is only text.
NewsResponse Item(const std::string& headline, const std::string& action = "") {
    NewsResponse item;
    item.Headline = headline;
    item.Action = action;
    return item;
}

class NewsTickerTest : public ChromeFixture {
protected:
    // Sixty frames to the second, so the half-second wait is 30 frames and the tests look just
    // before and just after it.
    static constexpr double kFrame = 1.0 / 60.0;

    NewsTicker* Ticker() const { return parts.newsTicker; }
    float RowX() const { return Ticker()->layoutRect->anchoredPosition.x; }
    float RowWidth() const { return Ticker()->layoutRect->Size().x; }
    // The headlines in the order the row draws them.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> out;
        for (auto* child : Ticker()->layoutGroup->Object().Children())
            if (!child->IsDestroying())
                if (auto* text = child->GetComponent<Platform::UI::Text>()) out.push_back(text->GetText());
        return out;
    }
    // Frames until the row's order changes; the count, or -1 past the limit.
    int FramesUntilRotation(int limit = 2000) {
        // Compares against the order at the time of the call, so a repeated call finds the next
        // rotation. A list of identical headlines would never look rotated and would end in -1.
        auto before = Ticker()->Headlines();
        for (int i = 1; i <= limit; ++i) {
            Frames(1, kFrame);
            if (Ticker()->Headlines() != before) return i;
        }
        return -1;
    }
    void ShowABC() { Ticker()->OnNewsSuccess({Item("Alpha"), Item("Beta story"), Item("Gamma news item")}); }
};

TEST_F(NewsTickerTest, ThreeHeadlinesWaitHalfASecondThenScrollAndRotate) {
    ShowABC();
    EXPECT_EQ(Ticker()->Headlines(), (std::vector<std::string>{"Alpha", "Beta story", "Gamma news item"}));
    // The row is laid out before it is placed: its width comes from the headlines' lengths.
    const auto& padding = Ticker()->layoutGroup->padding;
    // The letter counts of Alpha, Beta story and Gamma news item, at 32 per em.
    const float itemWidths = (5 + 10 + 15) * 32 * Platform::UI::Text::kAdvancePerEm;
    const float width = itemWidths + 2 * Ticker()->layoutGroup->spacing + padding.left + padding.right;
    ASSERT_FLOAT_EQ(RowWidth(), width);
    // A position of half the width puts the row's left edge at the start.
    EXPECT_FLOAT_EQ(RowX(), width / 2);

    // 0.5 s standing still.
    Frames(29, kFrame);
    // After 29 frames 0.483 s have passed and the row stands; two more make 0.517 s, past the
    // wait.
    EXPECT_FLOAT_EQ(RowX(), width / 2);
    Frames(2, kFrame);
    EXPECT_LT(RowX(), width / 2);

    // The pass ends once the row has moved by everything but the last headline.
    const float lastWidth = 15 * 32 * Platform::UI::Text::kAdvancePerEm;
    // What remains is the first two headlines and the two gaps. Paddings are taken off because
    // they are part of the row's width but not of the distance.
    const float travel = width - lastWidth - padding.left - padding.right;
    const int frames = FramesUntilRotation();
    ASSERT_GT(frames, 0);
    // The tolerance of three frames covers the frames already run past the wait and the rounding
    // to whole frames.
    EXPECT_NEAR(frames * kFrame, travel / NewsTicker::kScrollSpeed, 3 * kFrame);
    // The last headline moves to the front: A B C becomes C A B, and after the next pass B C A.
    EXPECT_EQ(Ticker()->Headlines(), (std::vector<std::string>{"Gamma news item", "Alpha", "Beta story"}));
    EXPECT_EQ(Drawn(), Ticker()->Headlines()) << "the row's children follow the list";
    EXPECT_FLOAT_EQ(RowX(), width / 2) << "the next pass starts from the left edge";

    // No wait before the next pass.
    Frames(2, kFrame);
    EXPECT_LT(RowX(), width / 2);
    ASSERT_GT(FramesUntilRotation(), 0);
    EXPECT_EQ(Ticker()->Headlines(), (std::vector<std::string>{"Beta story", "Gamma news item", "Alpha"}));
}

TEST_F(NewsTickerTest, TheRowMovesAtItsSpeedWhateverTheFrameRate) {
    ShowABC();
    // One long frame uses up the whole wait, so the steps after it are pure movement. The
    // distances are measured from here: 0.1 s, then 0.12 s in total.
    Frames(1, 0.5);
    const float start = RowX();
    Frames(1, 0.1);
    EXPECT_NEAR(start - RowX(), NewsTicker::kScrollSpeed * 0.1f, 0.01f);
    Frames(1, 0.02);
    EXPECT_NEAR(start - RowX(), NewsTicker::kScrollSpeed * 0.12f, 0.01f);
}

// Counts finished passes through the strip's scrollDone event.
struct PassCounter {
    int passes = 0;
    void Hit() { ++passes; }
};

TEST_F(NewsTickerTest, ARowThatEndsEveryPassAtOnceRotatesOncePerFrame) {
    // A row narrower than its last headline: every pass ends at its first look.
    Ticker()->layoutGroup->fitWidthToContent = false;
    // With the fit to content off, this width of 10 stays, and the distance to travel is used up
    // before the row moves.
    Ticker()->layoutRect->sizeDelta.x = 10;
    PassCounter counter;
    Ticker()->scrollDone.Add({&counter, &PassCounter::Hit});
    Ticker()->OnNewsSuccess({Item("One"), Item("Two")});
    // Gets past the first half second, so each frame measured below holds a pass. Exactly one per
    // frame is required: with none the strip would be stuck, and a pass that restarted without
    // yielding would never let the frame end.
    Frames(31, kFrame);
    for (int i = 0; i < 20; ++i) {
        const int before = counter.passes;
        Frames(1, kFrame);
        EXPECT_EQ(counter.passes - before, 1) << "frame " << i;
    }
    // The counter is a local, so it must be taken off before it goes out of scope.
    Ticker()->scrollDone.Remove({&counter, &PassCounter::Hit});
}

// The payload must arrive exactly as the news item gave it, quotes and braces included. The plain
// headline is refused by the input system itself, since its button is not interactable.
TEST_F(NewsTickerTest, OnlyAHeadlineWithAnActionIsTappableAndHandsExactlyItsText) {
    RecordingRouter router;
    Ticker()->OnNewsSuccess({Item("Plain"), Item("Store sale", R"({"store":true})")});
    auto* plain = Ticker()->tickers[0]->GetComponent<Platform::UI::Button>();
    auto* sale = Ticker()->tickers[1]->GetComponent<Platform::UI::Button>();
    EXPECT_FALSE(plain->interactable);
    EXPECT_TRUE(sale->interactable);
    Frames(1);
    EXPECT_FALSE(Platform::UI::Input::Tap(plain->Object()));
    EXPECT_TRUE(Platform::UI::Input::Tap(sale->Object()));
    EXPECT_EQ(router.payloads, (std::vector<std::string>{R"({"store":true})"}));
    EXPECT_TRUE(router.addresses.empty());
}

// No router is created here, so the tap has nobody to hand its action to and must pass without
// throwing.
TEST_F(NewsTickerTest, WithoutARouterATappedActionIsDropped) {
    Ticker()->OnNewsSuccess({Item("Store sale", R"({"store":true})")});
    Frames(1);
    EXPECT_NO_THROW(Platform::UI::Input::Tap(*Ticker()->tickers[0]));
}

TEST_F(NewsTickerTest, AnEmptyListCreatesNothingAndNeverScrolls) {
    Ticker()->OnNewsSuccess({});
    EXPECT_TRUE(Ticker()->tickers.empty());
    EXPECT_FALSE(Ticker()->scrollRoutine.IsRunning());
    // Opening the right bar acts as a return too, and a resume needs an earlier pass to continue.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::RightBarOpenEvent(true));
    EXPECT_FALSE(Ticker()->scrollRoutine.IsRunning()) << "a return before any pass has nothing to resume";
}

TEST_F(NewsTickerTest, ANewsChangeWaitsForTheReturnAndASecondReturnResumes) {
    ShowABC();
    // Forty frames are 0.67 s, past the wait, so the change arrives while the row is moving.
    Frames(40, kFrame);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NewsChangeEvent());
    EXPECT_TRUE(Ticker()->requiresUpdate);
    EXPECT_EQ(Ticker()->tickers.size(), 3u) << "nothing visible changes until the return";
    Post("RETURN_TO_LOBBY");
    EXPECT_FALSE(Ticker()->requiresUpdate);
    EXPECT_TRUE(Ticker()->tickers.empty()) << "the refetch removes the old items first";
    EXPECT_FALSE(Ticker()->scrollRoutine.IsRunning());

    // Supplies the refetched list by hand; the second return then finds nothing stale.
    ShowABC();
    Frames(40, kFrame);
    const float x = RowX();
    Post("RETURN_TO_LOBBY");
    EXPECT_EQ(Ticker()->tickers.size(), 3u) << "no change, no refetch";
    // Checked before any frame runs, so the return itself must not move the row or send it back to
    // the start.
    EXPECT_FLOAT_EQ(RowX(), x) << "resumed where it stopped";
    Frames(1, kFrame);
    EXPECT_LT(RowX(), x);
}

// The return comes after 15 frames. At 29 frames in all the row still stands, and at 32 (0.53 s)
// it moves. Had the return restarted the wait, only 17 frames (0.28 s) of it would have passed by
// then.
TEST_F(NewsTickerTest, AReturnInTheFirstWaitKeepsTheRestOfTheWait) {
    ShowABC();
    Frames(15, kFrame);
    Post("RIGHT_BAR_OPEN");
    const float start = RowX();
    Frames(14, kFrame);
    EXPECT_FLOAT_EQ(RowX(), start);
    Frames(3, kFrame);
    EXPECT_LT(RowX(), start);
}

TEST_F(NewsTickerTest, AHiddenStripIsShownAgainByTheReturn) {
    ShowABC();
    Ticker()->Object().SetActive(false);
    Post("RETURN_TO_LOBBY");
    EXPECT_TRUE(Ticker()->Object().ActiveSelf());
}

TEST_F(NewsTickerTest, EnablingAStaleStripRefetches) {
    ShowABC();
    Ticker()->Object().SetActive(false);
    // The strip is inactive here and still has to hear the change, so its listeners must outlive
    // being hidden. Enabling it then refetches without waiting for a return.
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NewsChangeEvent());
    Ticker()->Object().SetActive(true);
    EXPECT_FALSE(Ticker()->requiresUpdate);
    EXPECT_TRUE(Ticker()->tickers.empty());
}

// Both events the strip reacts to are posted after its destruction has completed, so a listener
// left registered would be called on a dead object.
TEST_F(NewsTickerTest, ADestroyedStripHearsNoMoreEvents) {
    ShowABC();
    Ticker()->Object().Destroy();
    Frames(1);
    EXPECT_NO_THROW(Post("RETURN_TO_LOBBY"));
    EXPECT_NO_THROW(Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NewsChangeEvent()));
}

} // namespace
