// The settings dialog's help-centre start and support call: each way the initialisation can end,
// on the engine's clock and on the service's own thread, the fall-back to the support page, and
// the start stopped by the dialog's close.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SettingsFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/HelpCentre.h"

namespace AppTests {
namespace {

using Platform::Sdk::HelpCentre;
using Platform::Sdk::HelpCentreClock;
using Platform::Sdk::HelpCentreScript;
using Platform::Sdk::HelpCentreStatus;

// The fixture's player in query form: a space becomes "+" and an ampersand "%26", so this text has
// to change along with the user set in SettingsFixture.
const char* const kSupportPage =
    "https://help.test/support?gsid=p+1%262&username=Ann+Lee&tierrank=3&tiername=Gold+%26+Co";

class SettingsHelpCentreTest : public SettingsFixture {
protected:
    Build TheBuild() const override { return {true, LoginType::Facebook}; }

    void SetUp() override {
        SettingsFixture::SetUp();
        // The help centre's script and recorder are static, so they are reset before the dialog
        // opens and again in TearDown.
        HelpCentre::Reset();
        dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        Browser::Clear();
    }
    void TearDown() override {
        HelpCentre::Reset();
        SettingsFixture::TearDown();
    }

    // Frames of 20 ms until the start has ended; the thread clock also needs real time.
    bool StartEndsWithin(int frames) {
        // The state is checked before each frame, so a start that has already ended costs no
        // frames, and once more after the last one. The short sleep lets the service's own thread
        // get on: 2000 frames give it at least a second of real time, while the engine's clock
        // moves 40 s.
        for (int i = 0; i < frames; ++i) {
            if (!dialog->HelpCentreStarting()) return true;
            Frames(1, 0.02);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return !dialog->HelpCentreStarting();
    }
    // The support page opens only after the 0.3 s input pause.
    void ExpectSupportPageAfterThePause() {
        // Call this straight after the request, before more frames run, as it expects the pause to
        // have just begun. The frames reach 0.24 s with nothing open, then 0.36 s with the page
        // open and the blocker gone.
        EXPECT_TRUE(Browser::OpenedAddresses().empty()) << "nothing before the input pause";
        EXPECT_TRUE(IsOpen(DialogName::INPUT_BLOCKER));
        Frames(12, 0.02);
        EXPECT_TRUE(Browser::OpenedAddresses().empty());
        Frames(6, 0.02);
        EXPECT_EQ(Browser::OpenedAddresses(), std::vector<std::string>{kSupportPage});
        EXPECT_FALSE(IsOpen(DialogName::INPUT_BLOCKER));
    }
    void ExpectNoPlayerDetailsLogged() {
        EXPECT_FALSE(log.Contains("Ann")) << "no player details in the log";
        EXPECT_FALSE(log.Contains("gsid"));
    }

    // Not an owner: the pointer dangles once the dialog has closed, so a test that closes it and
    // goes on has to set it to null.
    SettingsDialog* dialog = nullptr;
};

struct Road {
    HelpCentreStatus outcome;
    HelpCentreClock clock;
};

// Runs the four roads on one dialog, one after another, so it also shows that a start can follow
// an earlier one, whether that succeeded or failed.
TEST_F(SettingsHelpCentreTest, TheStartEndsWhenTheHelpCentreHasInitialisedOrFallsBackWhenItFailed) {
    const Road roads[] = {
        {HelpCentreStatus::Initialised, HelpCentreClock::Engine},
        {HelpCentreStatus::Failed, HelpCentreClock::Engine},
        {HelpCentreStatus::Initialised, HelpCentreClock::Thread},
        {HelpCentreStatus::Failed, HelpCentreClock::Thread},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(std::string(ToString(road.outcome)) +
                     (road.clock == HelpCentreClock::Thread ? " on its thread" : " on the engine clock"));
        Browser::Clear();
        HelpCentre::Recorder().Clear();
        // The delay is 0.2 s on the engine's clock, long enough to look at the start half way, and
        // 0.01 s on the thread, where the time is real.
        HelpCentre::SetScript({road.outcome, road.clock == HelpCentreClock::Thread ? 0.01 : 0.2, road.clock});
        dialog->StartHelpCentre();
        HelpCentre* centre = dialog->helpCentre.Get();
        ASSERT_NE(centre, nullptr) << "made from the template";
        EXPECT_EQ(centre->Object().Parent(), &dialog->Object()) << "goes with the dialog";
        EXPECT_TRUE(dialog->HelpCentreStarting());
        if (road.clock == HelpCentreClock::Engine) {
            // 8 frames of 0.02 s make 0.16 s, short of the 0.2 s delay. The thread clock has no
            // such check, as real time may already have run out by then.
            Frames(8, 0.02);
            EXPECT_TRUE(dialog->HelpCentreStarting()) << "still initialising";
        }
        ASSERT_TRUE(StartEndsWithin(2000));
        EXPECT_EQ(centre->InitialisationStatus(), road.outcome);
        if (road.outcome == HelpCentreStatus::Failed) {
            ExpectSupportPageAfterThePause();
        } else {
            Frames(30, 0.02);
            EXPECT_TRUE(Browser::OpenedAddresses().empty()) << "an initialised help centre opens nothing by itself";
        }
        // The recorder was emptied at the top of the round, so this shows one Initialise for each
        // start and no view opened.
        EXPECT_EQ(HelpCentre::Recorder().MethodNames(), std::vector<std::string>{"Initialise"});
    }
    EXPECT_EQ(engine.FindAll<HelpCentre>().size(), 1u) << "each start replaces the help centre made before";
    ExpectNoPlayerDetailsLogged();
}

TEST_F(SettingsHelpCentreTest, AHelpCentreThatNeverInitialisesIsWatchedUntilTheDialogCloses) {
    for (auto clock : {HelpCentreClock::Engine, HelpCentreClock::Thread}) {
        SCOPED_TRACE(clock == HelpCentreClock::Thread ? "on its thread" : "on the engine clock");
        // The first round ends with the dialog closed and the pointer null, so the second has to
        // open a new one.
        if (!dialog) dialog = OpenSettings();
        ASSERT_NE(dialog, nullptr);
        HelpCentre::SetScript({std::nullopt, 0, clock});
        dialog->StartHelpCentre();
        // A weak reference, because the test has to ask after the close whether the object is
        // gone, which a plain pointer could not answer.
        Platform::Weak<HelpCentre> centre = dialog->helpCentre;
        // 30 s of engine time without an outcome: the watch has no time limit, so it neither gives
        // up nor falls back to the support page.
        Frames(300, 0.1);
        EXPECT_TRUE(dialog->HelpCentreStarting());
        ASSERT_FALSE(centre.IsGone());
        EXPECT_EQ(centre->InitialisationStatus(), HelpCentreStatus::InProgress);
        EXPECT_TRUE(Browser::OpenedAddresses().empty());

        dialog->OnCloseButtonClicked();
        EXPECT_FALSE(dialog->HelpCentreStarting()) << "stopped as the close begins";
        ASSERT_TRUE(FramesUntil([&] { return !IsOpen(DialogName::SETTINGS); }, 100, 0.02));
        Frames(2);
        EXPECT_TRUE(centre.IsGone()) << "the help centre goes with the dialog";
        dialog = nullptr;
    }
    EXPECT_TRUE(Browser::OpenedAddresses().empty());
}

TEST_F(SettingsHelpCentreTest, AFailureDuringTheCloseSendsThePlayerNowhere) {
    HelpCentre::SetScript({HelpCentreStatus::Failed, 0.15, HelpCentreClock::Engine}); // fails during the fade
    dialog->StartHelpCentre();
    // 0.1 s pass before the close begins, and the failure is due at 0.15 s, so it falls while the
    // dialog is still fading out.
    Frames(5, 0.02);
    dialog->Close(false);
    bool blocked = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1, 0.02);
        // Looked at after every frame and remembered, because a blocker that came and went within
        // these 1.2 s would be missed by a single check at the end.
        blocked = blocked || IsOpen(DialogName::INPUT_BLOCKER);
    }
    EXPECT_FALSE(IsOpen(DialogName::SETTINGS));
    EXPECT_FALSE(blocked) << "no input pause for a page that will not open";
    EXPECT_FALSE(log.Contains("failed to initialise"));
    EXPECT_TRUE(Browser::OpenedAddresses().empty());
}

TEST_F(SettingsHelpCentreTest, SupportOpensTheHelpCentresViewOnceInitialisedAndThePageOtherwise) {
    // Not started: the page.
    dialog->OpenSupport(true);
    ExpectSupportPageAfterThePause();
    EXPECT_TRUE(log.Contains("help centre not started; opening the support page"));

    // Still initialising: the page, and the help centre is left to go on.
    Browser::Clear();
    // A full second, so that the start outlasts the checks below: 0.04 s before the press and 0.36
    // s for the page make 0.4 s, and HelpCentreStarting() must still be true then.
    HelpCentre::SetScript({HelpCentreStatus::Initialised, 1, HelpCentreClock::Engine});
    dialog->StartHelpCentre();
    Frames(2, 0.02);
    dialog->OpenSupport(true);
    ExpectSupportPageAfterThePause();
    EXPECT_TRUE(log.Contains("help centre in progress; opening the support page"));
    EXPECT_TRUE(dialog->HelpCentreStarting());

    // Initialised: the view, with the player's details and nothing in the browser.
    ASSERT_TRUE(StartEndsWithin(200));
    // Empties the record of the page opened above, so the empty list at the end of this step
    // speaks for the view alone.
    Browser::Clear();
    dialog->OpenSupport(true);
    EXPECT_EQ(dialog->helpCentre->ViewsOpened(), 1);
    auto opens = HelpCentre::Recorder().CallsNamed("OpenHelpCentre");
    ASSERT_EQ(opens.size(), 1u);
    // The help centre gets the details as plain values, so the id stays "p 1&2" and is not escaped
    // as in the page's query. The rank is passed as text, "3".
    EXPECT_EQ(opens[0].args.dump(),
              R"([{"gsid":"p 1&2","username":"Ann Lee","tierrank":"3","tiername":"Gold & Co"}])");
    EXPECT_FALSE(IsOpen(DialogName::INPUT_BLOCKER));
    Frames(30, 0.02);
    EXPECT_TRUE(Browser::OpenedAddresses().empty());

    // False: the support request, whatever the help centre's state.
    dialog->OpenSupport(false);
    ExpectSupportPageAfterThePause();
    // Still the one call from the step before, so OpenSupport(false) did not reach the help centre
    // even though it was initialised.
    EXPECT_EQ(HelpCentre::Recorder().CallsNamed("OpenHelpCentre").size(), 1u);
    ExpectNoPlayerDetailsLogged();
}

TEST_F(SettingsHelpCentreTest, ATemplateWithoutTheHelpCentreFallsBackToThePage) {
    for (const std::string name : {"", "NoSuchTemplate", SettingsTemplates::kSettingsButton}) {
        SCOPED_TRACE(name);
        Browser::Clear();
        // The name is read when the start runs, so changing it on an open dialog is enough. The
        // last of the names belongs to a real template, one that makes an object without a help
        // centre on it.
        dialog->helpCentreTemplate = name;
        dialog->StartHelpCentre();
        // There is nothing to wait for when no help centre can be made, so five frames are enough
        // for the start to end and fall back.
        ASSERT_TRUE(StartEndsWithin(5));
        EXPECT_EQ(dialog->helpCentre.Get(), nullptr);
        ExpectSupportPageAfterThePause();
    }
    EXPECT_EQ(dialog->Object().Find(SettingsTemplates::kSettingsButton), nullptr)
        << "what the wrong template made is not left behind";
}

TEST_F(SettingsHelpCentreTest, TheSupportButtonStillOpensThePage) {
    // Goes through the real button instead of OpenSupport. The press opens the page and leaves the
    // help centre unmade, so the recorder stays empty.
    dialog->OnActionButtonClicked(static_cast<int>(SettingsDialog::ActionButtons::Support));
    ExpectSupportPageAfterThePause();
    EXPECT_EQ(dialog->helpCentre.Get(), nullptr) << "no control starts the help centre";
    EXPECT_TRUE(HelpCentre::Recorder().Calls().empty());
}

} // namespace
} // namespace AppTests
