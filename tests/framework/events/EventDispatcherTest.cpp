/*
 * Tests the static listener table of EventDispatcher: callbacks are filed under a text key, and
 * TriggerEvent runs those filed under the key its event carries. Listener objects append their
 * names to one shared list, which the tests compare with the expected order of calls. The table
 * belongs to the whole process, so the fixture empties it around each test. The listeners live on
 * the test's stack, so a registration left behind would point at a dead object.
 */
#include "framework/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/events/BaseEvent.h"
#include "platform/log/Log.h"

namespace Ostrel::Events {
namespace {

using Morrowgate::KestroCasino::BrindelEventType;

// Its type is LEVEL_UP, the fixture's key, so it reaches the listeners the tests add. The payload
// belongs to this class, so a listener has to cast the IEvent down to read it.
class PingEvent : public BaseEvent {
public:
    explicit PingEvent(int n = 0) : BaseEvent(BrindelEventType::LEVEL_UP), value(n) {}
    int value;
};

class DispatcherTest : public ::testing::Test {
protected:
    // Clearing before the test as well drops registrations made by code that ran earlier without
    // this fixture.
    void SetUp() override { EventDispatcher::RemoveAllListeners(); }
    void TearDown() override { EventDispatcher::RemoveAllListeners(); }
    std::vector<std::string> calls;
    // Must equal the name of PingEvent's type, or the tests would register under a key that
    // PingEvent never triggers.
    const std::string key{"LEVEL_UP"};
};

// A listener with several member functions; each records its name.
struct Listener {
    // Not owned; the list has to outlive the listener.
    std::vector<std::string>* calls;
    std::string name;
    // Runs inside the callback after the name is recorded, so whatever it triggers shows up behind
    // this listener's own name. Empty means nothing more happens.
    std::function<void()> extra = nullptr;
    void On(const IEvent&) {
        calls->push_back(name);
        if (extra) extra();
    }
    // Has the same signature as On, so two callbacks can differ in the member function alone.
    void Other(const IEvent&) { calls->push_back(name + ".Other"); }
};

TEST(CallbackTest, EqualWhenTheyNameTheSameObjectAndMemberFunction) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    EXPECT_EQ(Callback(&a, &Listener::On), Callback(&a, &Listener::On));
    EXPECT_NE(Callback(&a, &Listener::On), Callback(&b, &Listener::On));
    EXPECT_NE(Callback(&a, &Listener::On), Callback(&a, &Listener::Other));
    // A lambda offers no object and member function to compare, so a copy equals its source, while
    // another lambda with the same body does not.
    auto lambda = Callback([](const IEvent&) {});
    EXPECT_EQ(lambda, Callback(lambda));
    EXPECT_NE(lambda, Callback([](const IEvent&) {}));
    EXPECT_EQ(Callback(), Callback(nullptr));
    // A null object makes the callback empty, even with a valid member function.
    EXPECT_FALSE(Callback(static_cast<Listener*>(nullptr), &Listener::On));
}

TEST_F(DispatcherTest, SnapshotAddedDuringTriggerWaitsRemovedDuringTriggerStillRuns) {
    Listener first{&calls, "first"}, second{&calls, "second"}, late{&calls, "late"};
    // Changes the listeners of the very key being triggered, while the first of them is still
    // running.
    first.extra = [&] {
        EventDispatcher::RemoveListener(key, Callback(&second, &Listener::On));
        EventDispatcher::AddListener(key, Callback(&late, &Listener::On));
    };
    EventDispatcher::AddListener(key, Callback(&first, &Listener::On));
    EventDispatcher::AddListener(key, Callback(&second, &Listener::On));
    EventDispatcher::TriggerEvent(PingEvent());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // Keeps the second trigger from changing the table again, so it shows just what the first one
    // left behind.
    first.extra = nullptr;
    EventDispatcher::TriggerEvent(PingEvent());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(DispatcherTest, RemoveTakesTheLastEqualRegistration) {
    Listener a{&calls, "A"}, b{&calls, "B"};
    EventDispatcher::AddListener(key, Callback(&a, &Listener::On));
    EventDispatcher::AddListener(key, Callback(&b, &Listener::On));
    EventDispatcher::AddListener(key, Callback(&a, &Listener::On));
    // The table holds A, B, A. Taking out the last A leaves A, B; taking out the first would leave
    // B, A.
    EventDispatcher::RemoveListener(key, Callback(&a, &Listener::On)); // a fresh, equal callback
    EventDispatcher::TriggerEvent(PingEvent());
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(DispatcherTest, RemovingTheOnlyCallbackForgetsTheKey) {
    Listener a{&calls, "A"};
    Callback cb(&a, &Listener::On);
    EventDispatcher::AddListener(key, cb);
    EXPECT_TRUE(EventDispatcher::HasListener(key, cb));
    EXPECT_FALSE(EventDispatcher::HasListener(key, Callback(&a, &Listener::Other)));
    EventDispatcher::RemoveListener(key, cb);
    EXPECT_FALSE(EventDispatcher::HasListener(key, cb));
    // Removing under an unknown key must neither fail nor make the key known.
    EventDispatcher::RemoveListener("NEVER_ADDED", cb);
    EXPECT_FALSE(EventDispatcher::HasListener("NEVER_ADDED", cb));
    // Captures the log so that the test can show that an event without listeners is passed over
    // silently.
    Platform::Log::Capture log;
    EventDispatcher::TriggerEvent(PingEvent());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(DispatcherTest, AnErrorStopsTheRestAndReachesThePoster) {
    Listener a{&calls, "A"}, b{&calls, "B"}, c{&calls, "C"};
    // B records its name before it throws, so it appears in the list, while C is never reached.
    b.extra = [] { throw std::runtime_error("listener failed"); };
    for (auto* l : {&a, &b, &c}) EventDispatcher::AddListener(key, Callback(l, &Listener::On));
    // The inner handler checks the text and rethrows, because EXPECT_THROW sees just the type of
    // what leaves the statement.
    EXPECT_THROW(
        try { EventDispatcher::TriggerEvent(PingEvent()); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "listener failed");
            throw;
        },
        std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(DispatcherTest, NestedTriggersRunToCompletionBeforeTheNextCallback) {
    Listener outer{&calls, "outer"}, next{&calls, "next"}, inner{&calls, "inner"};
    // Triggers a different key from inside a callback; inner must finish before next gets its
    // turn.
    outer.extra = [&] { EventDispatcher::TriggerEvent(BaseEvent(BrindelEventType::NEW_SESSION)); };
    EventDispatcher::AddListener(key, Callback(&outer, &Listener::On));
    EventDispatcher::AddListener(key, Callback(&next, &Listener::On));
    EventDispatcher::AddListener("NEW_SESSION", Callback(&inner, &Listener::On));
    EventDispatcher::TriggerEvent(PingEvent());
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner", "next"}));
}

TEST_F(DispatcherTest, SharedNamesOfTheTwoEnumerationsAreOneKey) {
    Listener a{&calls, "A"};
    // The table is keyed by text, so a listener added under the name from one enumeration hears
    // the event built from the other.
    EventDispatcher::AddListener(ToString(BrindelEventType::FB_LOGIN_SUCCESS), Callback(&a, &Listener::On));
    EventDispatcher::TriggerEvent(BaseEvent(CasinoEventType::FB_LOGIN_SUCCESS));
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(DispatcherTest, ListenerReadsThePayloadOfTheConcreteEvent) {
    // Neither 42 nor PingEvent's default 0, so a listener that was never called shows up as -1.
    int seen = -1;
    // The cast to a reference throws std::bad_cast if the event arrives as a plain BaseEvent copy.
    EventDispatcher::AddListener(key, Callback([&](const IEvent& e) { seen = dynamic_cast<const PingEvent&>(e).value; }));
    EventDispatcher::TriggerEvent(PingEvent(42));
    EXPECT_EQ(seen, 42);
}

TEST_F(DispatcherTest, AMissingCallbackRegistersNothing) {
    // An empty callback is dropped on adding, so the trigger below has nothing to call, and a real
    // listener can still join the same key.
    EventDispatcher::AddListener(key, Callback());
    EXPECT_FALSE(EventDispatcher::HasListener(key, Callback()));
    EventDispatcher::TriggerEvent(PingEvent());
    Listener a{&calls, "A"};
    EventDispatcher::AddListener(key, Callback(&a, &Listener::On));
    EventDispatcher::TriggerEvent(PingEvent());
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

} // namespace
} // namespace Ostrel::Events
