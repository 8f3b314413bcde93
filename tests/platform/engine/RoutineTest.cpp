/*
 * Checks on which frame a coroutine routine resumes, what ends it and what its waiters see. Most
 * routines are started through a Host component, which owns them and carries a trace of strings
 * that shows the order of events. Frames moves the engine by fixed steps, so a resume falls on a
 * predictable frame. The last fixture counts shared_ptr references to show that captured state is
 * let go.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class Host : public Component {
public:
    std::vector<std::string> trace;
    RoutineHandle Run(Routine r) { return StartRoutine(std::move(r)); }
};

class RoutineTest : public TestSupport::EngineFixture {
protected:
    // Base classes are constructed before this initializer runs, so the engine fixture is already
    // in place when the object is created.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

struct WaitCase {
    const char* name;
    // A function that makes the wait, not the wait itself: the table is built before a fixture
    // exists, and the wait has to be created inside the running routine.
    std::function<WaitAwaiter()> wait;
    float timeScale;
    double dt;
    // A value of -1 marks a wait that does not end within the test's 20 frames.
    long long resumesOnFrame; // frame count seen right after the wait
};

// GoogleTest finds this overload through argument-dependent lookup and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesOnTheExpectedFrame) {
    const auto& c = GetParam();
    engine.SetTimeScale(c.timeScale);
    long long resumedAt = -1;
    // The state comes in as parameters because a coroutine copies its parameters into its frame,
    // whereas lambda captures stay in the closure object and are lost with it. The reference
    // parameters still point at the test's locals.
    auto routine = [](Engine& e, std::function<WaitAwaiter()> wait, long long& at) -> Routine {
        co_await wait();
        at = e.FrameCount();
    };
    auto handle = host->Run(routine(engine, c.wait, resumedAt));
    EXPECT_TRUE(handle.IsRunning());
    // Ends at the first resume, or after 20 frames so that the frozen case cannot loop for ever.
    // With steps of 0.25 s, one second takes 4 frames at full speed; at half speed a frame adds
    // 0.125 s, so it takes 8.
    for (int i = 0; i < 20 && resumedAt < 0; ++i) Frames(1, c.dt);
    EXPECT_EQ(resumedAt, c.resumesOnFrame);
    // The routine has nothing left after its wait, so once resumed it is over; only the case that
    // expects -1 is still running.
    EXPECT_EQ(handle.IsRunning(), c.resumesOnFrame < 0);
}

// Counts the calls of the Until predicate and is set back to 0 when that wait is made. Resuming on
// frame 3 means one call per frame beginning with the first; an extra call at the co_await would
// already end the wait on frame 2.
int g_counter = 0;

INSTANTIATE_TEST_SUITE_P(Waits, RoutineWaitTest, ::testing::Values(
    WaitCase{"NextFrame", [] { return Wait::NextFrame(); }, 1, 0.1, 1},
    WaitCase{"EndOfFrame", [] { return Wait::EndOfFrame(); }, 1, 0.1, 1},
    WaitCase{"Seconds", [] { return Wait::Seconds(1.0); }, 1, 0.25, 4},
    WaitCase{"SecondsHalfSpeed", [] { return Wait::Seconds(1.0); }, 0.5f, 0.25, 8},
    WaitCase{"SecondsFrozenNeverEnds", [] { return Wait::Seconds(0.1); }, 0, 0.25, -1},
    WaitCase{"RealSecondsIgnoresScale", [] { return Wait::RealSeconds(1.0); }, 0, 0.25, 4},
    WaitCase{"ZeroSecondsStillWaitsAFrame", [] { return Wait::Seconds(0); }, 1, 0.1, 1},
    WaitCase{"Until", [] { g_counter = 0; return Wait::Until([] { return ++g_counter >= 3; }); }, 1, 0.1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RunsSynchronouslyUntilItsFirstWait) {
    auto routine = [](Host& h) -> Routine {
        h.trace.push_back("before");
        co_await Wait::NextFrame();
        h.trace.push_back("after");
    };
    host->Run(routine(*host));
    // No frame has run yet, so "before" was pushed inside Run itself.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"before"}));
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"before", "after"}));
}

TEST_F(RoutineTest, RoutinesResumeAfterFrameHooksAndEndOfFrameWaitsLast) {
    struct Ticker : Component {
        // Has no initial value and must be set before the first frame, because OnFrame
        // dereferences it.
        std::vector<std::string>* trace;
        void OnFrame(float) override { trace->push_back("frame"); }
    };
    auto* ticker = GameObject::Create("T")->AddComponent<Ticker>();
    ticker->trace = &host->trace;
    auto eof = [](Host& h) -> Routine {
        co_await Wait::EndOfFrame();
        h.trace.push_back("eof");
    };
    auto next = [](Host& h) -> Routine {
        co_await Wait::NextFrame();
        h.trace.push_back("routine");
    };
    // The end-of-frame routine is started first on purpose: if routines simply resumed in starting
    // order, "eof" would come before "routine".
    host->Run(eof(*host));
    host->Run(next(*host));
    Frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"frame", "routine", "eof"}));
}

TEST_F(RoutineTest, AwaitingAChildResumesWhenItEnds) {
    auto child = [](Host& h) -> Routine {
        h.trace.push_back("child start");
        co_await Wait::NextFrame();
        co_await Wait::NextFrame();
        h.trace.push_back("child end");
    };
    // This closure refers to the child lambda by reference. Both are locals of the test, so they
    // are still there when later frames resume the parent.
    auto parent = [&](Host& h) -> Routine {
        co_await child(h);
        h.trace.push_back("parent after child");
        co_await child(h);
        h.trace.push_back("parent done");
    };
    auto handle = host->Run(parent(*host));
    // Frame 1 passes the child's first wait and frame 2 its second. Within that same frame the
    // child ends, the parent goes on and the next child runs up to its first wait, so handing over
    // costs no extra frame.
    Frames(2);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"child start", "child end", "parent after child", "child start"}));
    Frames(2);
    EXPECT_EQ(host->trace.back(), "parent done");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    auto slow = []() -> Routine { co_await Wait::Seconds(1); };
    auto waiter = [](Host& h, RoutineHandle other) -> Routine {
        co_await other;
        h.trace.push_back("other ended");
    };
    auto other = host->Run(slow());
    auto* second = GameObject::Create("Second")->AddComponent<Host>();
    second->Run(waiter(*host, other));
    // Three steps make 0.75 s of the one-second wait, so the awaited routine is still running.
    Frames(3, 0.25);
    EXPECT_TRUE(host->trace.empty());
    other.Stop();
    // Being stopped counts as ending for those who wait. No frame runs after Stop, so the waiter
    // was resumed before that call returned.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"other ended"}));
}

struct StopCase {
    const char* name;
    std::function<void(GameObject&, Host&)> act;
    bool keepsRunning;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStopTest, StopsWithItsOwnerOnly) {
    int ticks = 0;
    auto forever = [](int& n) -> Routine {
        while (true) {
            co_await Wait::NextFrame();
            ++n;
        }
    };
    auto handle = host->Run(forever(ticks));
    Frames(2);
    // The counter stands at 2 here. The two frames that follow bring it to 4 if the routine lives
    // on, and leave it at 2 if the act ended it at once.
    GetParam().act(host->Object(), *host);
    Frames(2);
    EXPECT_EQ(handle.IsRunning(), GetParam().keepsRunning);
    EXPECT_EQ(ticks, GetParam().keepsRunning ? 4 : 2);
}

// Deactivating an object and switching off a component differ: the first ends the routines, while
// the second leaves them running.
INSTANTIATE_TEST_SUITE_P(Owners, RoutineStopTest, ::testing::Values(
    StopCase{"ObjectDeactivated", [](GameObject& o, Host&) { o.SetActive(false); }, false},
    StopCase{"ParentDeactivated", [](GameObject& o, Host&) {
        // Only the new parent is switched off, not the object itself, so the routine has to end
        // through the hierarchy.
        auto* p = GameObject::Create("P"); o.SetParent(p); p->SetActive(false); }, false},
    StopCase{"ObjectDestroyed", [](GameObject& o, Host&) { o.Destroy(); }, false},
    StopCase{"ComponentDestroyed", [](GameObject&, Host& h) { GameObject::Destroy(&h); }, false},
    StopCase{"StoppedByHandleOwner", [](GameObject&, Host& h) { h.StopAllRoutines(); }, false},
    StopCase{"ComponentSwitchedOff", [](GameObject&, Host& h) { h.SetEnabled(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectEndsCleanly) {
    bool afterDestroy = false;
    auto selfDestruct = [](Host& h, bool& after) -> Routine {
        co_await Wait::NextFrame();
        // Destroys the owner from inside its own routine. A coroutine can be suspended only at a
        // co_await, so the body runs on to the next one and is not resumed from there.
        h.Object().Destroy();
        co_await Wait::NextFrame();
        after = true;
    };
    auto handle = host->Run(selfDestruct(*host, afterDestroy));
    Frames(3);
    EXPECT_FALSE(afterDestroy);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ErrorEndsTheRoutineAndItsWaitersAndIsLoggedOnce) {
    Log::Capture log;
    auto failing = []() -> Routine {
        co_await Wait::NextFrame();
        throw std::runtime_error("bad step");
    };
    auto parent = [&](Host& h) -> Routine {
        co_await failing();
        h.trace.push_back("unreachable");
    };
    int ticks = 0;
    // Runs on the same host as the failing routine and needs all three frames, so a count of 3
    // shows that one failure does not stop its neighbours.
    auto bystander = [](int& n) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await Wait::NextFrame();
            ++n;
        }
    };
    auto handle = host->Run(parent(*host));
    host->Run(bystander(ticks));
    Frames(3);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(handle.Failed());
    EXPECT_TRUE(host->trace.empty());
    EXPECT_EQ(ticks, 3);
    // The error ends both the failing routine and the parent that awaits it, yet it may leave only
    // one entry.
    EXPECT_EQ(log.Messages(Log::Level::Exception).size(), 1u);
    EXPECT_TRUE(log.Contains("bad step"));
    EXPECT_TRUE(log.Contains("Routine of " + host->Object().Path() + " " + host->TypeName() + " failed"))
        << "the line names the routine's owner";
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    Log::Capture log;
    host->Object().SetActive(false);
    auto r = []() -> Routine { co_await Wait::NextFrame(); };
    // A refused start does not throw: the caller gets a handle that is not running, and the log
    // gets a warning that names the component.
    EXPECT_FALSE(host->Run(r()).IsRunning());
    EXPECT_TRUE(log.Contains(Log::Level::Warning, "inactive"));
    EXPECT_TRUE(log.Contains(Log::Level::Warning, host->Object().Path() + " " + host->TypeName() + " is inactive"));
}

TEST_F(RoutineTest, DetachedRunnerSurvivesSceneLoads) {
    engine.RegisterScene(0, "Boot", [] {});
    engine.RegisterScene(1, "Lobby", [] {});
    int ticks = 0;
    auto counter = [](int& n) -> Routine {
        while (true) {
            co_await Wait::NextFrame();
            ++n;
        }
    };
    // Started on the engine instead of a component, so no object removed by the scene load can
    // take it along.
    auto handle = engine.RunRoutine(counter(ticks));
    engine.LoadScene(1);
    // The load asked for above takes effect within these frames, and a count of 3 shows that the
    // routine did not miss one because of it.
    Frames(3);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(ticks, 3);
}

} // namespace

namespace {

class RoutineOwnershipTest : public TestSupport::EngineFixture {};

// What a routine captured is released exactly once, when the routine ends or is stopped.
TEST_F(RoutineOwnershipTest, NamedOwningPredicateIsReleasedOnce) {
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    auto flag = std::make_shared<bool>(false);
    auto routine = [](std::shared_ptr<bool> ready) -> Routine {
        auto isReady = [ready] { return *ready; };
        co_await Wait::Until(isReady);
    };
    auto finished = host->Run(routine(flag));
    auto stopped = host->Run(routine(flag));
    Frames(2);
    // The test's own pointer is one and each of the two routines holds three, so 1 + 2 * 3 = 7.
    EXPECT_EQ(flag.use_count(), 7) << "each waiting routine holds its argument, its closure and its wait";
    stopped.Stop();
    *flag = true;
    // The stopped routine has given up its three references, and the other gives up its own once
    // its predicate reads true in these frames, which leaves the test's pointer alone.
    Frames(2);
    EXPECT_FALSE(finished.IsRunning());
    EXPECT_EQ(flag.use_count(), 1);
}

} // namespace
