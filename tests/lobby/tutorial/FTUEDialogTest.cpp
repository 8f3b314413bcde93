// The step tutorial and its early-end question, which nothing opens yet: stepping, the step
// reports (none past the named steps), the last step's buttons and the close's lobby-ready news.
#include <gtest/gtest.h>

#include "events/app/AllowMarketingEventProcessing.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/tutorial/FTUEDialog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/AnalyticsTap.h"
#include "support/EngineFixture.h"

namespace {

// Builds the dialog by hand from bare objects and listens for the lobby-ready event, so tests can
// call the button handlers directly and count what was announced.
class FTUEDialogTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override { Ostrel::Events::EventDispatcher::AddListener("MARKETING_EVENTS_ALLOWED", allowed_); }
    void TearDown() override { Ostrel::Events::EventDispatcher::RemoveListener("MARKETING_EVENTS_ALLOWED", allowed_); }

    FTUEDialog* Make(int steps) {
        auto* root = Platform::GameObject::Create("FTUEDialog");
        auto* dialog = root->AddComponent<FTUEDialog>();
        // The sprites are named step0, step1 and so on, so the overlay's sprite name tells which
        // step is showing.
        for (int i = 0; i < steps; ++i) dialog->tutorialSteps.push_back(Platform::UI::Sprite::Create("step" + std::to_string(i), 8, 8));
        dialog->overlayImage = Platform::GameObject::Create("Overlay", root)->AddComponent<Platform::UI::Image>();
        dialog->nextButton = Platform::GameObject::Create("Next", root)->AddComponent<Platform::UI::Button>();
        dialog->playButton = Platform::GameObject::Create("Play", root)->AddComponent<Platform::UI::Button>();
        dialog->closeButton = Platform::GameObject::Create("Close", root)->AddComponent<Platform::UI::Button>();
        // Init comes after the fields are filled because it already works with them: straight
        // after it the first step is reported and Play is hidden.
        dialog->Init();
        Frames(1);
        return dialog;
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& line : analytics.Publisher()) {
            auto fields = TestSupport::AnalyticsTap::Fields(line);
            // The first field names the kind of report and the second the step; lines of another
            // kind are passed over.
            if (fields.size() > 1 && fields[0] == "tutorial") steps.push_back(fields[1]);
        }
        return steps;
    }

    TestSupport::AnalyticsTap analytics;
    // Counts the events that allow processing; one that forbids it leaves the number as it is.
    int allowed = 0;

private:
    void OnAllowed(const Ostrel::Events::IEvent& event) {
        if (auto* allow = dynamic_cast<const Morrowgate::KestroCasino::AllowMarketingEventProcessing*>(&event))
            allowed += allow->allowProcessing ? 1 : 0;
    }
    Ostrel::Events::Callback allowed_{this, &FTUEDialogTest::OnAllowed};
};

} // namespace

TEST_F(FTUEDialogTest, StepsToTheLastThenNextClosesAndAnnouncesTheLobbyOnce) {
    auto* dialog = Make(3);
    EXPECT_FALSE(dialog->playButton->Object().ActiveSelf());
    dialog->OnNextButtonPressed();
    EXPECT_EQ(dialog->overlayImage->SpriteName(), "step1");
    EXPECT_TRUE(dialog->nextButton->Object().ActiveSelf());
    dialog->OnNextButtonPressed();
    EXPECT_FALSE(dialog->nextButton->Object().ActiveSelf());
    EXPECT_FALSE(dialog->closeButton->Object().ActiveSelf());
    EXPECT_TRUE(dialog->playButton->Object().ActiveSelf());
    // Two presses give three reports, because the first step was reported when the dialog was set
    // up.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"welcome", "spincount", "joker"}));
    // Next is hidden by now, but its handler called on the last step closes the dialog.
    dialog->OnNextButtonPressed();
    EXPECT_TRUE(dialog->IsClosing());
    // The dialog is already closing, so this must not announce the lobby a second time.
    dialog->OnSkipButtonPressed();
    EXPECT_EQ(allowed, 1);
}

TEST_F(FTUEDialogTest, StepsPastTheSixthNamedStepSendNoReport) {
    // With eight steps, index 6 is past the six named steps without being the last one, so the
    // silence there has nothing to do with reaching the end.
    auto* dialog = Make(8);
    // Six presses lead from index 0 to 6. Indices 0 to 5 send the six names and index 6 sends
    // none.
    for (int i = 0; i < 6; ++i) dialog->OnNextButtonPressed();
    EXPECT_EQ(dialog->tutorialIndex, 6);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"welcome", "spincount", "joker", "superjoker", "kestro", "payout"}));
}

TEST_F(FTUEDialogTest, SkipReportsAndCloses) {
    auto* dialog = Make(3);
    dialog->OnSkipButtonPressed();
    EXPECT_TRUE(dialog->IsClosing());
    // "welcome" comes from setting the dialog up, "skip" from the button.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"welcome", "skip"}));
    EXPECT_EQ(allowed, 1);
}

TEST_F(FTUEDialogTest, EitherButtonOfTheEarlyEndQuestionClosesIt) {
    // Buttons 0 and 1 each get a fresh dialog, since the first click has already put the earlier
    // one into closing.
    for (int button : {0, 1}) {
        auto* dialog = Platform::GameObject::Create("Quit")->AddComponent<TutorialQuitDialog>();
        dialog->Init();
        Frames(1);
        dialog->OnActionButtonClicked(button);
        EXPECT_TRUE(dialog->IsClosing()) << button;
    }
}
