// The help-centre stand-in: its settings file, its initialisation on the engine's clock and on
// its own thread, and the view's open call.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/sdk/HelpCentre.h"
#include "platform/sdk/HelpCentreScript.h"
#include "platform/storage/AppData.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using Platform::Sdk::HelpCentre;
using Platform::Sdk::HelpCentreClock;
using Platform::Sdk::HelpCentreScript;
using Platform::Sdk::HelpCentreStatus;

TEST(HelpCentreScriptTest, JsonOverridesTheDefaults) {
    struct Case {
        const char* text;
        // Empty stands for "never": the initialisation starts and does not end.
        std::optional<HelpCentreStatus> outcome;
        double seconds;
        HelpCentreClock clock;
    };
    // The first row pins the defaults of 0.5 seconds on the engine clock. The others change some
    // keys and show that the rest keep their defaults and that an unknown key is ignored.
    const Case cases[] = {
        {"{}", HelpCentreStatus::Initialised, 0.5, HelpCentreClock::Engine},
        {R"({"initialisation": "failed", "seconds": 2, "other": true})", HelpCentreStatus::Failed, 2,
         HelpCentreClock::Engine},
        {R"({"initialisation": "never", "clock": "thread"})", std::nullopt, 0.5, HelpCentreClock::Thread},
        {R"({"initialisation": "initialised", "seconds": 0, "clock": "engine"})", HelpCentreStatus::Initialised, 0,
         HelpCentreClock::Engine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto script = HelpCentreScript::FromJsonText(c.text, error);
        ASSERT_TRUE(script) << error;
        EXPECT_EQ(script->outcome, c.outcome);
        EXPECT_EQ(script->initialisationSeconds, c.seconds);
        EXPECT_EQ(script->clock, c.clock);
    }
}

TEST(HelpCentreScriptTest, BadSettingsAreRefusedWithAReason) {
    // Besides broken JSON and wrong kinds, this covers a status that exists but is no valid
    // outcome ("in progress"), a negative time, a time that is too long, and a null where a clock
    // name is needed.
    for (const char* text : {"[]", "{", "", R"({"initialisation": "in progress"})", R"({"initialisation": 1})",
                             R"({"seconds": -1})", R"({"seconds": "1"})", R"({"seconds": 1e9})",
                             R"({"clock": "wall"})", R"({"clock": null})"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(HelpCentreScript::FromJsonText(text, error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(HelpCentreScript::LoadFile("/nonexistent/help-centre.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// Runs the help centre inside an engine with a temporary app data folder. The script and the call
// recorder are static, so they are reset before and after a test to keep one test's calls out of
// the next.
class HelpCentreTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::AppData::SetPath(folder.Path());
        HelpCentre::Reset();
        // Make instantiates by template name, so the template has to be registered with this
        // engine first.
        HelpCentre::RegisterTemplate(engine);
    }
    void TearDown() override {
        HelpCentre::Reset();
        Platform::AppData::SetPath({});
    }

    HelpCentre* Make(HelpCentreScript script) {
        // The script is set before the object is created, so that the new component starts with
        // it.
        HelpCentre::SetScript(script);
        return engine.Instantiate(HelpCentre::TEMPLATE_NAME)->GetComponent<HelpCentre>();
    }

    // Frames until the status leaves "in progress", within a real-time limit for the thread.
    bool SettlesWithin(HelpCentre* centre, double realSeconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Frames keep running while the thread works, and the short sleep gives it real time,
            // which simulated frames alone would not.
            Frames(1);
            if (centre->InitialisationStatus() != HelpCentreStatus::InProgress) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    TestSupport::TempFolder folder;
};

TEST_F(HelpCentreTest, InitialisationEndsAsScriptedOnTheEngineClock) {
    for (auto outcome : {HelpCentreStatus::Initialised, HelpCentreStatus::Failed}) {
        SCOPED_TRACE(std::string(ToString(outcome)));
        HelpCentre* centre = Make({outcome, 0.5, HelpCentreClock::Engine});
        EXPECT_EQ(centre->InitialisationStatus(), HelpCentreStatus::NotInitialised) << "until its first frame";
        // The first frame starts the initialisation. Three more frames bring the time to 0.4 s at
        // most, short of the scripted 0.5 s; the two after that complete it.
        Frames(1, 0.1);
        EXPECT_EQ(centre->InitialisationStatus(), HelpCentreStatus::InProgress);
        Frames(3, 0.1);
        EXPECT_EQ(centre->InitialisationStatus(), HelpCentreStatus::InProgress);
        Frames(2, 0.1);
        EXPECT_EQ(centre->InitialisationStatus(), outcome);
        // The object is destroyed and a frame run, so that the first outcome's component is gone
        // before the second is made.
        centre->Object().Destroy();
        Frames(1);
    }
    // The recorder is shared by both objects, so it holds one Initialise call from each.
    EXPECT_EQ(HelpCentre::Recorder().MethodNames(), (std::vector<std::string>{"Initialise", "Initialise"}));
}

TEST_F(HelpCentreTest, InitialisationOnItsOwnThread) {
    HelpCentre* centre = Make({HelpCentreStatus::Failed, 0.01, HelpCentreClock::Thread});
    // The ten seconds are only an upper bound for a slow machine; the scripted wait is 0.01 s.
    ASSERT_TRUE(SettlesWithin(centre, 10));
    EXPECT_EQ(centre->InitialisationStatus(), HelpCentreStatus::Failed);

    // A thread that never finishes is stopped, not waited for, when its object goes.
    HelpCentre* stuck = Make({std::nullopt, 0, HelpCentreClock::Thread});
    Frames(30);
    EXPECT_EQ(stuck->InitialisationStatus(), HelpCentreStatus::InProgress);
    // The weak reference shows whether the component has really gone after a single frame, without
    // touching the destroyed object.
    Platform::Weak<HelpCentre> gone(stuck);
    stuck->Object().Destroy();
    Frames(1);
    EXPECT_TRUE(gone.IsGone());
}

TEST_F(HelpCentreTest, TheViewOpensOnlyOnceInitialisedAndEveryOpenIsRecordedWithItsOptions) {
    HelpCentre* centre = Make({HelpCentreStatus::Initialised, 0.2, HelpCentreClock::Engine});
    Platform::Sdk::HelpCentreViewOptions options{{{"gsid", "p1"}, {"username", "Ann"}}};
    // Before the initialisation ends the call is refused, yet it is still recorded. That is why
    // two opens are found below while one view counts as opened.
    EXPECT_FALSE(centre->OpenHelpCentre(options));
    // 20 frames of 0.02 s make 0.4 s, twice the scripted 0.2 s.
    Frames(20, 0.02);
    ASSERT_EQ(centre->InitialisationStatus(), HelpCentreStatus::Initialised);
    EXPECT_TRUE(centre->OpenHelpCentre(options));
    EXPECT_EQ(centre->ViewsOpened(), 1);
    EXPECT_EQ(centre->Describe(), "initialised, views opened: 1");
    auto opens = HelpCentre::Recorder().CallsNamed("OpenHelpCentre");
    ASSERT_EQ(opens.size(), 2u);
    // The second entry is the successful open; its options are written as one JSON object in the
    // argument list.
    EXPECT_EQ(opens[1].args.dump(), R"([{"gsid":"p1","username":"Ann"}])");
    EXPECT_TRUE(std::filesystem::exists(HelpCentre::Recorder().OutboxPath()));
}

TEST_F(HelpCentreTest, AnInitialisationThatNeverEndsStaysInProgress) {
    // The scripted time of 0 must not end it: with no outcome, the status has to stay in progress
    // even after 600 simulated seconds.
    HelpCentre* centre = Make({std::nullopt, 0, HelpCentreClock::Engine});
    Frames(600, 1);
    EXPECT_EQ(centre->InitialisationStatus(), HelpCentreStatus::InProgress);
    EXPECT_FALSE(centre->OpenHelpCentre({}));
    EXPECT_EQ(centre->ViewsOpened(), 0);
}

} // namespace
