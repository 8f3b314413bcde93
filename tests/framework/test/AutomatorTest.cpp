/*
 * Drives scene-waiting steps frame by frame and checks when they end and with what result. A wait
 * returns an object holding its Routine and its Value; once Routine has stopped, Value is true for
 * found and false for timed out. Later tests hand steps to an AutomationRunner, which takes one
 * step through Enter, Run and Exit before entering the next. Frames and FramesUntil advance the
 * engine, in places with a chosen frame length in seconds, which puts frames on either side of a
 * deadline.
 */
#include "framework/test/Automator.h"
#include "framework/test/AutomationRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace Ostrel::Test {
namespace {

using Platform::GameObject;

class AutomatorTest : public TestSupport::EngineFixture {};

TEST_F(AutomatorTest, WaitForSceneObjectEndsInTheFrameTheObjectAppears) {
    auto result = Automator::WaitForSceneObject("Lobby", 10000);
    Frames(3);
    EXPECT_TRUE(result->Routine.IsRunning());
    EXPECT_FALSE(result->Value);
    GameObject::Create("Lobby");
    Frames(1);
    EXPECT_FALSE(result->Routine.IsRunning());
    EXPECT_TRUE(result->Value);
}

TEST_F(AutomatorTest, WaitForSceneObjectGivesUpAtTheFirstFrameAfterTheDeadline) {
    auto result = Automator::WaitForSceneObject("Nowhere", 100);
    Frames(3, 0.03); // 90 ms: still inside the deadline
    EXPECT_TRUE(result->Routine.IsRunning());
    // The fourth frame brings the total to 120 ms, past the 100 ms limit.
    Frames(1, 0.03);
    EXPECT_FALSE(result->Routine.IsRunning());
    EXPECT_FALSE(result->Value);
}

TEST_F(AutomatorTest, AnInactiveObjectIsNotFound) {
    GameObject::Create("Hidden")->SetActive(false);
    auto result = Automator::WaitForSceneObject("Hidden", 50);
    // Twenty frames of 30 ms make 600 ms, ample for the 50 ms limit, so the wait ends by timing
    // out.
    ASSERT_TRUE(FramesUntil([&] { return !result->Routine.IsRunning(); }, 20, 0.03));
    EXPECT_FALSE(result->Value);
}

TEST_F(AutomatorTest, WaitForSceneObjectActiveWaitsForTheOwnFlagAfterFinding) {
    GameObject::Create("Panel");
    auto result = Automator::WaitForSceneObjectActive("Panel", 10000);
    Frames(1);
    EXPECT_FALSE(result->Routine.IsRunning());
    EXPECT_TRUE(result->Value);

    // Made switched off: the step keeps waiting until it is switched on.
    auto second = Automator::WaitForSceneObjectActive("Late", 10000);
    Frames(2);
    auto* late = GameObject::Create("Late");
    // Switched off before the next frame runs, so no frame sees this object active until the flag
    // changes below.
    late->SetActive(false);
    Frames(2);
    EXPECT_TRUE(second->Routine.IsRunning());
    late->SetActive(true);
    ASSERT_TRUE(FramesUntil([&] { return !second->Routine.IsRunning(); }, 5));
    EXPECT_TRUE(second->Value);
}

TEST_F(AutomatorTest, WaitForSceneObjectActiveEndsFalseWhenNothingOfThatNameAppears) {
    GameObject::Create("Panel");
    auto result = Automator::WaitForSceneObjectActive("Missing", 60);
    ASSERT_TRUE(FramesUntil([&] { return !result->Routine.IsRunning(); }, 20, 0.03));
    EXPECT_FALSE(result->Value);
}

// Records its hooks and waits one object in Run, so the next step must not enter early.
class RecordingStep : public Automator {
public:
    RecordingStep(std::string name, std::vector<std::string>& journal, std::string waitFor = {})
        : name_(std::move(name)), journal_(journal), waitFor_(std::move(waitFor)) {}
    void Enter() override { journal_.push_back("Enter " + name_); }
    void Exit() override { journal_.push_back("Exit " + name_); }
    Platform::Routine Run() override {
        // With nothing to wait for, Run ends at once and the runner can go on to Exit.
        if (waitFor_.empty()) co_return;
        auto found = WaitForSceneObject(waitFor_, 10000);
        // Resumes after the wait has ended, so the Value read on the next line is the final
        // outcome.
        co_await StartSubroutine(found);
        journal_.push_back(name_ + (found->Value ? " found " : " missed ") + waitFor_);
    }

private:
    std::string name_;
    // Held by reference so that several steps write to one journal; the vector must outlive them.
    std::vector<std::string>& journal_;
    std::string waitFor_;
};

TEST_F(AutomatorTest, RunnerRunsStepsInOrderAndWaitsForEachRun) {
    std::vector<std::string> journal;
    auto* runner = GameObject::Create("Runner")->AddComponent<AutomationRunner>();
    auto run = runner->RunAutomators({std::make_shared<RecordingStep>("1", journal, "Title"),
                                      std::make_shared<RecordingStep>("2", journal)});
    // Title does not exist yet, so step 1 is held in Run: neither its Exit nor the second Enter
    // may appear.
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"Enter 1"}));
    GameObject::Create("Title");
    ASSERT_TRUE(FramesUntil([&] { return !run.IsRunning(); }, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"Enter 1", "1 found Title", "Exit 1", "Enter 2", "Exit 2"}));
}

// Overrides nothing, so it runs the hooks that Automator itself supplies.
struct PlainStep : Automator {};

TEST_F(AutomatorTest, TheBaseStepRunsAndEndsAtOnce) {
    auto* runner = GameObject::Create("Runner")->AddComponent<AutomationRunner>();
    auto run = runner->RunAutomators({std::make_shared<PlainStep>(), std::make_shared<PlainStep>()});
    ASSERT_TRUE(FramesUntil([&] { return !run.IsRunning(); }, 3));
    EXPECT_FALSE(run.Failed());
}

} // namespace
} // namespace Ostrel::Test
