// An event column's game button: banners chosen by label from the lobby art, the limited-time
// countdown and its end, the column record's tags and the entry that lets a waiting timer run.
#include <gtest/gtest.h>

#include "EventLobbyFixture.h"
#include "games/bundles/AssetBundleManager.h"
#include "lobby/eventlobby/BookendController.h"
#include "lobby/eventlobby/EventCountdown.h"
#include "lobby/eventlobby/GameButtonOrganizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace EventLobbyTests;
using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace {

// Builds a button by hand with its parts attached, and puts the banner art into the bundle
// manager, where the organizer looks for it by label.
class GameButtonOrganizerTest : public EventLobbyFixture {
protected:
    void SetUp() override {
        EventLobbyFixture::SetUp();
        manager = AssetBundleManager::Instance();
        // The clip names here carry the prefix "animation_", while those of the event banner below
        // are plain labels. A label is matched against both sets, so a name must not fit both or
        // the expected banner becomes ambiguous.
        manager->bannerTemplate =
            &Figure("BannerTemplate", nullptr, {"animation_Featured", "animation_FeaturedSmall", "animation_Hot",
                                                "animation_Custom"})
                 ->Object();
        manager->eventBannerTemplate = &Figure("EventBannerTemplate", nullptr, {"LunarNewYear", "Promo"})->Object();
        engine.RegisterTemplate("RankingBadge", [](GameObject* parent) { return GameObject::Create("RankingBadge", parent); });

        root = GameObject::Create("Button");
        organizer = root->AddComponent<GameButtonOrganizer>();
        organizer->icon = GameObject::Create("Icon", root)->AddComponent<Platform::UI::Image>();
        organizer->gameName = GameObject::Create("Name", root)->AddComponent<Platform::UI::Image>();
        organizer->button = root->AddComponent<Platform::UI::Button>();
        // The button's own banner figures start without animations. Whatever they play later must
        // therefore have come from the template art in the manager.
        organizer->banner = Figure("Banner", root, {});
        organizer->eventBanner = Figure("EventBanner", root, {});
        organizer->glow = Figure("Glow", root, {});
        organizer->neonLight = Figure("Neon", root, {"Neon01", "Neon02", "NeonMarquee01", "NeonMarquee02"});
        organizer->marqueeLight = Figure("Marquee", root, {"Marquee01", "Marquee02"});
        organizer->keyboardLight = Figure("Keyboard", root, {"Keyboard01", "Keyboard02"});
        organizer->clips = Figure("Clips", root, {"IconFromDown", "IconGoingUp", "IconPressed"});
        organizer->machineTimer = GameObject::Create("Timer", root)->AddComponent<Platform::UI::Text>();
        organizer->rankingBadgeTemplate = "RankingBadge";
        for (auto** bookend : {&organizer->leftWing, &organizer->rightWing, &organizer->intro, &organizer->ring}) {
            auto* object = GameObject::Create("Bookend", root);
            // The bookends start hidden, so one that is shown later was raised by the button's own
            // code.
            object->SetActive(false);
            *bookend = object->AddComponent<BookendController>();
        }
        // The first frame runs the start-up work of the components, such as the scaling for a long
        // screen, before a test changes any settings.
        Frames(1);
    }
    // The manager is reached through Instance() and is not owned by the fixture. Its templates
    // point at objects of this test's engine, so they are cleared before the base teardown.
    void TearDown() override {
        manager->bannerTemplate = nullptr;
        manager->eventBannerTemplate = nullptr;
        EventLobbyFixture::TearDown();
    }
    // Reads the object's own flag only; a hidden parent does not change the answer.
    static bool Shown(Platform::Component* component) { return component->Object().ActiveSelf(); }

    AssetBundleManager* manager = nullptr;
    GameObject* root = nullptr;
    GameButtonOrganizer* organizer = nullptr;
};

struct BannerCase {
    std::string label;
    bool square;
    std::string banner;      // what the banner plays, "-" when hidden
    std::string eventBanner; // likewise
};

TEST_F(GameButtonOrganizerTest, ALabelPicksTheBannerTheArtHas) {
    // Letter case in a label does not matter: "lunarnewyear" finds LunarNewYear. A square button
    // takes the small variant, so "featured" plays animation_FeaturedSmall there and
    // animation_Featured on a regular one. A label found in one set of art hides the other banner,
    // and one found in neither hides both and is logged.
    const BannerCase cases[] = {
        {"featured", true, "animation_FeaturedSmall", "-"},
        {"Featured", false, "animation_Featured", "-"},
        {"HOT", false, "animation_Hot", "-"},
        {"lunarnewyear", false, "-", "LunarNewYear"},
        {"Custom", false, "animation_Custom", "-"},
        {"Promo", false, "-", "Promo"},
        {"Nowhere", false, "-", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        organizer->isSquare = c.square;
        // Without clearing the tracks, an animation left by the case before could pass for the one
        // this label should start.
        organizer->banner->State().ClearTracks();
        organizer->eventBanner->State().ClearTracks();
        organizer->SetGameBanner(c.label);
        EXPECT_EQ(Shown(organizer->banner) ? Playing(organizer->banner) : "-", c.banner);
        EXPECT_EQ(Shown(organizer->eventBanner) ? Playing(organizer->eventBanner) : "-", c.eventBanner);
    }
    EXPECT_TRUE(log.Contains("No banner in asset bundle for: Nowhere"));
}

TEST_F(GameButtonOrganizerTest, NoLabelHidesBannersAndGlows) {
    // A real label comes first so that the empty one has a shown banner to hide.
    organizer->SetGameBanner("Hot");
    organizer->SetGameBanner("");
    EXPECT_FALSE(Shown(organizer->banner));
    EXPECT_FALSE(Shown(organizer->eventBanner));
    EXPECT_FALSE(Shown(organizer->glow));
}

TEST_F(GameButtonOrganizerTest, TheRankingLabelPlacesOneBadgeInTheRaisedEventBanner) {
    // The label is set twice because a repeated setup must reuse the badge; a second child under
    // the holder would fail the count below.
    organizer->SetGameBanner("BOTS");
    organizer->SetGameBanner("BOTS");
    auto& holder = organizer->eventBanner->Object();
    EXPECT_FALSE(Shown(organizer->banner));
    EXPECT_TRUE(holder.ActiveSelf());
    ASSERT_EQ(holder.ChildCount(), 1u);
    EXPECT_EQ(holder.Child(0)->Name(), "RankingBadge");
    EXPECT_FLOAT_EQ(holder.Transform().anchoredPosition.y, 150);
    EXPECT_FLOAT_EQ(holder.Transform().localScale.x, 0.6f);
}

TEST_F(GameButtonOrganizerTest, ALimitedButtonCountsDownThenReloadsTheLobbyButtonsOnce) {
    // The expiry is three seconds ahead. After one frame less than three seconds remain, so the
    // text shows two whole seconds.
    organizer->SetupLimitedGameButton(nullptr, nullptr, false, At(3), "", true, true);
    ASSERT_TRUE(organizer->IsTimerRunning());
    Frames(1);
    EXPECT_EQ(organizer->machineTimer->GetText(), "00:00:00:02");
    // Five frames of one second run past the end, which stops the timer and asks the lobby for one
    // reload. The three frames further down show that the finished timer does not ask again.
    Frames(5, 1.0);
    EXPECT_FALSE(organizer->IsTimerRunning());
    EXPECT_EQ(lobby.reloads, 1);
    Frames(3, 1.0);
    EXPECT_EQ(lobby.reloads, 1);
}

TEST_F(GameButtonOrganizerTest, AnExpiredOrUnreadableExpiryNeverStartsATimer) {
    // An expiry in the past, one that is not a date and an empty one must all leave the timer off.
    // They must not count as a countdown that has just ended either, since that would reload the
    // lobby buttons.
    for (const std::string& timer : {At(-5), std::string("not a date"), std::string("")}) {
        SCOPED_TRACE(timer);
        organizer->SetupLimitedGameButton(nullptr, nullptr, false, timer, "", true, true);
        EXPECT_FALSE(organizer->IsTimerRunning());
        EXPECT_FALSE(organizer->timerReady);
    }
    Frames(3, 1.0);
    EXPECT_EQ(lobby.reloads, 0);
    EXPECT_TRUE(log.Contains("unreadable expiry \"not a date\""));
}

TEST_F(GameButtonOrganizerTest, AButtonSetUpWhileAnimatingWaitsForItsEntryToCountDown) {
    // The third argument says that the button is still animating. It then stays hidden, and its
    // countdown is held back although the expiry is a valid minute ahead.
    organizer->SetupLimitedGameButton(nullptr, nullptr, true, At(60), "", true, true);
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_FALSE(organizer->IsTimerRunning());
    organizer->SetTimer();
    EXPECT_TRUE(organizer->timerReady);

    // The entry shows the button and plays the clip at 1.7 times its speed. The countdown need not
    // start in the same frame, so it gets up to 60 frames.
    organizer->AnimateButtonEntry(false);
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(Playing(organizer->clips), "IconFromDown");
    EXPECT_FLOAT_EQ(organizer->clips->State().GetCurrent(0)->timeScale, 1.7f);
    ASSERT_TRUE(FramesUntil([&] { return organizer->IsTimerRunning(); }, 60));
}

TEST_F(GameButtonOrganizerTest, DayCountsPastNinetyNineKeepTheirDigits) {
    using namespace std::chrono;
    // The day field is padded to two digits but not cut to two: 123 days keep all three digits,
    // while 1 day is written 01. Hours, minutes and seconds take two digits each.
    EXPECT_EQ(EventCountdown::Format(days(123) + hours(4) + minutes(5) + seconds(6)), "123:04:05:06");
    EXPECT_EQ(EventCountdown::Format(days(1) + seconds(9)), "01:00:00:09");
}

TEST_F(GameButtonOrganizerTest, IntroAndRingTagsDressTheButtonOnALongScreen) {
    lobby.weirdScale = true;
    GameButtonOrganizer::Columns column;
    // The tags are separated by spaces. The double space checks that an empty piece between two
    // separators is ignored, and "Unknown" that a tag without a matching part changes nothing.
    column.MidgroundImg = "Intro  Ring Unknown";
    // The column record has to be in place before SetupGameButton, which reads the tags from it.
    organizer->columnData = column;
    organizer->SetupGameButton(Platform::UI::Sprite::Create("icon", 300, 400), nullptr, false, "", false, "");
    EXPECT_FALSE(Shown(organizer->neonLight));
    EXPECT_FALSE(Shown(organizer->marqueeLight));
    EXPECT_FALSE(organizer->button->interactable);
    EXPECT_TRUE(Shown(organizer->intro));
    EXPECT_TRUE(Shown(organizer->ring));
    EXPECT_FALSE(Shown(organizer->leftWing));
    // The ring is scaled by 1.025 and moved by 20 with the long-screen setting on. The width
    // expected for the button equals that of the 300 by 400 icon.
    EXPECT_FLOAT_EQ(organizer->ring->Object().Transform().localScale.x, 1.025f);
    EXPECT_FLOAT_EQ(organizer->ring->Object().Transform().anchoredPosition.x, 20);
    EXPECT_FLOAT_EQ(root->Transform().sizeDelta.x, 300);

    // Undoes what the tags switched off: the neon light is shown and the button takes taps again.
    organizer->EnableDefaultGraphics(false);
    EXPECT_TRUE(Shown(organizer->neonLight));
    EXPECT_TRUE(organizer->button->interactable);
}

TEST_F(GameButtonOrganizerTest, LightsLoopOneOfTheirFirstTwoAnimations) {
    organizer->SetupLimitedGameButton(nullptr, nullptr, false, "", "", false, false);
    // The lights do not start at once, so the test waits until none is still starting before it
    // reads what they play.
    ASSERT_TRUE(FramesUntil([&] { return !organizer->AreLightsStarting(); }, 200));
    const auto neon = Playing(organizer->neonLight);
    // Either of the pair is accepted because the choice between them is not fixed. The neon figure
    // also has Neon01 and Neon02, which must not be picked for this setup.
    EXPECT_TRUE(neon == "NeonMarquee01" || neon == "NeonMarquee02") << neon;
    const auto marquee = Playing(organizer->marqueeLight);
    EXPECT_TRUE(marquee == "Marquee01" || marquee == "Marquee02") << marquee;
}

TEST_F(GameButtonOrganizerTest, MeFailureSaysLimitedTimeOnly) {
    organizer->OnMeFailure();
    EXPECT_EQ(organizer->machineTimer->GetText(), "Limited Time Only");
}

} // namespace

namespace {

TEST_F(GameButtonOrganizerTest, ABackwardEntryRunsTheUpClipInReverseFromTheDownClipsEnd) {
    // The clips get different lengths on purpose. A start time of 0.8 can then only come from the
    // down clip, as the up clip that really plays is 0.5 long.
    organizer->clips->skeletonData =
        Platform::UI::SkeletonData::Create("clips", {{"IconFromDown", 0.8f}, {"IconGoingUp", 0.5f}, {"IconPressed", 0.2f}});
    organizer->AnimateButtonEntry(true);
    auto entry = organizer->clips->State().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->AnimationName(), "IconGoingUp");
    // A negative time scale runs the clip backward, so the track has to begin at a positive time.
    // From 0 there would be nothing to play back.
    EXPECT_FLOAT_EQ(entry->timeScale, -1.7f);
    EXPECT_FLOAT_EQ(entry->TrackTime(), 0.8f);

    // The pressed clip must run forward at normal speed and not inherit the -1.7 of the entry
    // before it.
    organizer->PlaySelectedAnimation();
    EXPECT_EQ(Playing(organizer->clips), "IconPressed");
    EXPECT_FLOAT_EQ(organizer->clips->State().GetCurrent(0)->timeScale, 1);
}

TEST_F(GameButtonOrganizerTest, ExitHidesTheGlowsAndFadesOnlyTheShownBookends) {
    // Only the left wing is given art and shown. The right wing stays hidden, so an exit that
    // touched each bookend without looking would be noticed there.
    auto* wingFigure = organizer->leftWing->Object().AddComponent<Platform::UI::SkeletonAnimation>();
    wingFigure->skeletonData = Platform::UI::SkeletonData::Create("wing", {{"FadeOut", 0.5f}});
    organizer->leftWing->Object().SetActive(true);
    organizer->AnimateButtonExit(false);
    EXPECT_FALSE(Shown(organizer->glow));
    EXPECT_EQ(Playing(wingFigure), "FadeOut");
    EXPECT_FALSE(Shown(organizer->rightWing));
    EXPECT_EQ(Playing(organizer->clips), "IconGoingUp");
    // The wing is hidden after its half-second fade and not at once, so the test runs frames until
    // that happens, up to 120.
    EXPECT_TRUE(FramesUntil([&] { return !Shown(organizer->leftWing); }, 120));
}

TEST_F(GameButtonOrganizerTest, ARegularButtonShrinksOnALongScreenAtStart) {
    lobby.weirdScale = true;
    // The scaling is done at a button's start, and the fixture's own button started before the
    // setting changed. New buttons are needed to see it: a regular one becomes 0.89 of its size
    // and a square one keeps its scale. Both have none of their parts attached, so the start must
    // cope with missing ones.
    auto* other = GameObject::Create("Other")->AddComponent<GameButtonOrganizer>();
    Frames(1);
    EXPECT_FLOAT_EQ(other->Object().Transform().localScale.x, 0.89f);
    auto* square = GameObject::Create("Square")->AddComponent<GameButtonOrganizer>();
    square->isSquare = true;
    Frames(1);
    EXPECT_FLOAT_EQ(square->Object().Transform().localScale.x, 1);
}

} // namespace

namespace {

TEST_F(GameButtonOrganizerTest, BannerArtWithoutTheStartingSkinShowsNothingInsteadOfThrowing) {
    auto* art = AssetBundleManager::GraphicOf(manager->bannerTemplate);
    // The art has the wanted animation but only the skin "Winter", so the banner cannot be set up
    // with the skin it starts from. The label must then end in a log line and an empty track, not
    // in an exception that would stop the lobby.
    art->skeletonData = Platform::UI::SkeletonData::Create("odd", {{"animation_Hot", 1.0f}}, {"Winter"});
    EXPECT_NO_THROW(organizer->SetGameBanner("Hot"));
    EXPECT_EQ(Playing(organizer->banner), "-");
    EXPECT_TRUE(log.Contains("cannot play animation_Hot"));
}

} // namespace
