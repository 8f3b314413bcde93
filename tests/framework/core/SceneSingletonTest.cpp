/*
 * Checks two helpers tied to the engine's objects: a component with one shared instance, and a
 * runner that hosts a routine on a temporary object. Both depend on when creation hooks run and
 * when destroyed objects disappear, so the tests advance frames and then search the engine for
 * what is left.
 */
#include <gtest/gtest.h>

#include "framework/core/RoutineRunner.h"
#include "framework/core/SceneSingleton.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Morrowgate::KestroCasino::SceneSingleton;

namespace {

class SoundBoard : public SceneSingleton<SoundBoard> {
public:
    // Counts the runs of the creation hook on this component. It must end at one even if the
    // instance was found earlier.
    int setups = 0;

protected:
    void OnCreated() override {
        // This override replaces the base hook, so it has to be called explicitly.
        SceneSingleton::OnCreated();
        ++setups;
    }
};

// Reaches the singleton from its own creation hook, before the singleton's hook has run.
class EarlyCaller : public Component {
public:
    SoundBoard* seen = nullptr;

protected:
    // Keeps what it found, so the test can compare it with the later instance.
    void OnCreated() override { seen = SoundBoard::Instance(); }
};

class SceneSingletonTest : public TestSupport::EngineFixture {};

TEST_F(SceneSingletonTest, CreatesOneObjectNamedAfterTheTypeOnFirstUse) {
    SoundBoard* first = SoundBoard::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().Name(), "SoundBoard");
    EXPECT_TRUE(first->Object().IsPersistent());
    EXPECT_EQ(SoundBoard::Instance(), first);
    EXPECT_EQ(engine.FindAll<SoundBoard>().size(), 1u);
}

// Both scenes bring their own SoundBoard. The one from scene A survives the load of B, and the
// newcomer removes its whole object, not just the component.
TEST_F(SceneSingletonTest, ALaterDuplicateDestroysItsOwnObject) {
    engine.RegisterScene(0, "A", [] { GameObject::Create("Sound")->AddComponent<SoundBoard>(); });
    engine.RegisterScene(1, "B", [] { GameObject::Create("SoundAgain")->AddComponent<SoundBoard>(); });
    engine.LoadScene(0);
    Frames(1);
    SoundBoard* first = SoundBoard::Instance();
    EXPECT_EQ(first->Object().Name(), "Sound");
    engine.LoadScene(1);
    Frames(1);
    EXPECT_EQ(SoundBoard::Instance(), first);
    EXPECT_EQ(engine.FindByName("SoundAgain"), nullptr);
    Frames(1);
    EXPECT_EQ(engine.FindAll<SoundBoard>().size(), 1u);
}

// The caller sits on the parent and asks first, so it finds the component on Sound before that has
// set itself up. When the hook of Sound runs later, it must recognise itself as the instance and
// not destroy itself as a duplicate.
TEST_F(SceneSingletonTest, FoundBeforeItsOwnHookRanItStaysTheInstance) {
    engine.RegisterScene(0, "A", [] {
        auto* root = GameObject::Create("Root");
        root->AddComponent<EarlyCaller>();
        GameObject::Create("Sound", root)->AddComponent<SoundBoard>();
    });
    engine.LoadScene(0);
    Frames(2);
    auto* caller = engine.FindFirst<EarlyCaller>();
    ASSERT_NE(caller->seen, nullptr);
    EXPECT_EQ(caller->seen->Object().Name(), "Sound");
    EXPECT_EQ(SoundBoard::Instance(), caller->seen);
    EXPECT_FALSE(caller->seen->Object().IsDestroying());
    EXPECT_EQ(caller->seen->setups, 1);
}

TEST_F(SceneSingletonTest, AnInstanceWhoseObjectWasDestroyedCountsAsAbsent) {
    SoundBoard* first = SoundBoard::Instance();
    first->Object().Destroy();
    Frames(1);
    SoundBoard* second = SoundBoard::Instance();
    ASSERT_NE(second, nullptr);
    // The new component could be given the old address, so the test asks about its object's state
    // and does not compare pointers.
    EXPECT_FALSE(second->Object().IsDestroying());
}

class RoutineRunnerTest : public TestSupport::EngineFixture {};

TEST_F(RoutineRunnerTest, RunnerObjectLivesForTheRoutineOnly) {
    int steps = 0;
    // The counter is a parameter, not a capture, so the reference is kept in the coroutine's own
    // frame.
    auto threeSteps = [](int& n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            ++n;
            co_await Wait::NextFrame();
        }
    };
    auto handle = Ostrel::Core::RoutineRunner::Start(threeSteps(steps));
    EXPECT_TRUE(handle.IsRunning());
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(engine.FindByName("RoutineRunner"), nullptr);
        Frames(1);
    }
    // The first step ran inside Start and the two frames ran the others, which makes three. The
    // routine is still in its last wait, and one more frame ends it and removes the runner.
    EXPECT_EQ(steps, 3);
    Frames(1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine.FindByName("RoutineRunner"), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

// The exception is logged and the handle still reports the failure after the runner's object has
// gone.
TEST_F(RoutineRunnerTest, AFailingRoutineLeavesNoObjectBehind) {
    Log::Capture log;
    auto failing = []() -> Routine {
        co_await Wait::NextFrame();
        throw std::runtime_error("step failed");
    };
    auto handle = Ostrel::Core::RoutineRunner::Start(failing());
    Frames(3);
    EXPECT_TRUE(handle.Failed());
    EXPECT_TRUE(log.Contains("step failed"));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

} // namespace
