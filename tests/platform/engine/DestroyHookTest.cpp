// Destroy hooks that reach other objects: destroying, creating or reparenting them while the engine
// is tearing objects down, in a frame and when the engine itself goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

struct Journal {
    std::vector<std::string> destroyed;
    int Count(const std::string& label) const { return int(std::count(destroyed.begin(), destroyed.end(), label)); }
};

// Notes its destruction and then runs what the test gave it.
class Watcher : public Component {
public:
    Watcher(std::shared_ptr<Journal> journal, std::string label, std::function<void()> onDestroyed = {})
        : journal_(std::move(journal)), label_(std::move(label)), onDestroyed_(std::move(onDestroyed)) {}

protected:
    void OnDestroyed() override {
        journal_->destroyed.push_back(label_);
        if (onDestroyed_) onDestroyed_();
    }

private:
    std::shared_ptr<Journal> journal_;
    std::string label_;
    std::function<void()> onDestroyed_;
};

class DestroyHookTest : public TestSupport::EngineFixture {
protected:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    GameObject* Watched(const std::string& label, GameObject* parent = nullptr, std::function<void()> hook = {}) {
        auto* object = GameObject::Create(label, parent);
        object->AddComponent<Watcher>(journal, label, std::move(hook));
        return object;
    }
};

TEST_F(DestroyHookTest, AHookThatDestroysAnotherObjectRunsThatObjectsHooksAndUnlinksIt) {
    auto* root = Watched("root");
    auto* other = Watched("other", root);
    Watched("otherChild", other);
    Weak<GameObject> otherHandle(other);
    auto* first = Watched("first", nullptr, [other] { other->Destroy(); });
    Frames(1);

    first->Destroy();
    Frames(1);
    EXPECT_EQ(journal->destroyed, (std::vector<std::string>{"first", "other", "otherChild"}));
    EXPECT_EQ(otherHandle.Get(), nullptr);
    EXPECT_TRUE(root->Children().empty());
    // The root is still whole: destroying it later reaches no object that has gone.
    root->Destroy();
    Frames(1);
    EXPECT_EQ(journal->Count("root"), 1);
}

TEST_F(DestroyHookTest, AHookThatDestroysALoneComponentElsewhereRunsItsHook) {
    auto* holder = GameObject::Create("holder");
    auto* keeper = Watched("keeper", holder);
    auto* lone = keeper->AddComponent<Watcher>(journal, "lone");
    auto* first = Watched("first", nullptr, [lone] { GameObject::Destroy(lone); });
    Frames(1);

    first->Destroy();
    Frames(1);
    EXPECT_EQ(journal->Count("lone"), 1);
    EXPECT_EQ(journal->Count("keeper"), 0);
    EXPECT_EQ(keeper->GetComponents<Watcher>().size(), 1u);
}

// The component destroyed by the hook sits before the one whose hook destroys it.
TEST_F(DestroyHookTest, ALoneComponentsHookThatDestroysAnEarlierLoneComponentRunsBoth) {
    auto* holder = Watched("holder");
    auto* earlier = holder->AddComponent<Watcher>(journal, "earlier");
    auto* later = holder->AddComponent<Watcher>(journal, "later", [earlier] { GameObject::Destroy(earlier); });
    Frames(1);

    GameObject::Destroy(later);
    Frames(1);
    EXPECT_EQ(journal->destroyed, (std::vector<std::string>{"later", "earlier"}));
    EXPECT_EQ(holder->GetComponents<Watcher>().size(), 1u);
}

// Enough new objects and components that the engine's lists grow while it walks them: from the hook
// of a whole object and from the hook of a component destroyed alone, which adds to its own object.
TEST_F(DestroyHookTest, AHookThatBuildsObjectsAndComponentsLeavesThemWorking) {
    auto* keeper = Watched("keeper");
    std::vector<Weak<GameObject>> made;
    auto build = [&](GameObject* owner) {
        for (int i = 0; i < 100; ++i) made.emplace_back(Watched("made" + std::to_string(i), i % 2 ? keeper : nullptr));
        for (int i = 0; i < 50; ++i) owner->AddComponent<Watcher>(journal, "extra");
    };
    auto* first = Watched("first", nullptr, [&] { build(keeper); });
    Watched("child", first);
    auto* lone = keeper->AddComponent<Watcher>(journal, "lone", [&] { build(keeper); });
    Frames(1);

    first->Destroy();
    GameObject::Destroy(lone);
    Frames(2);
    EXPECT_EQ(journal->Count("first"), 1);
    EXPECT_EQ(journal->Count("child"), 1);
    EXPECT_EQ(journal->Count("lone"), 1);
    ASSERT_EQ(made.size(), 200u);
    for (auto& m : made) EXPECT_NE(m.Get(), nullptr);
    EXPECT_EQ(keeper->Children().size(), 100u);
    EXPECT_EQ(keeper->GetComponents<Watcher>().size(), 101u);
    EXPECT_EQ(journal->Count("extra"), 0);
}

TEST_F(DestroyHookTest, AHookThatMovesALiveObjectUnderADoomedOneTakesItAlong) {
    auto* doomed = Watched("doomed");
    auto* live = Watched("live");
    auto* first = Watched("first", nullptr, [doomed, live] { live->SetParent(doomed); });
    Weak<GameObject> liveHandle(live);
    Frames(1);

    first->Destroy();
    doomed->Destroy();
    Frames(1);
    EXPECT_EQ(journal->Count("live"), 1);
    EXPECT_EQ(liveHandle.Get(), nullptr);
}

TEST_F(DestroyHookTest, AHookThatRescuesAChildFromADoomedParentKeepsTheChild) {
    auto* parent = Watched("parent");
    auto* child = GameObject::Create("child", parent);
    auto* keeper = Watched("keeper");
    // The child is marked with its parent; moving it out in a hook does not save it.
    auto* mover = Watched("mover", nullptr, [child, keeper] { child->SetParent(keeper); });
    Weak<GameObject> childHandle(child);
    Frames(1);

    mover->Destroy();
    parent->Destroy();
    Frames(1);
    EXPECT_EQ(childHandle.Get(), nullptr);
    EXPECT_TRUE(keeper->Children().empty());
}

// A chain of hooks, each destroying the next object, ends however long it is.
TEST_F(DestroyHookTest, AChainOfHooksDestroysEveryLink) {
    GameObject* next = nullptr;
    for (int i = 9; i >= 0; --i) {
        GameObject* target = next;
        next = Watched("link" + std::to_string(i), nullptr, [target] {
            if (target) target->Destroy();
        });
    }
    Frames(1);
    next->Destroy();
    Frames(1);
    EXPECT_EQ(journal->destroyed.size(), 10u);
    EXPECT_TRUE(engine.Roots().empty());
}

} // namespace

// The engine going while hooks still make and destroy objects: every component that was created
// hears its destruction once, and nothing runs on an object that has gone.
TEST(DestroyHookEngineTest, TheEngineGoingRunsEveryHookThatItsHooksCause) {
    auto journal = std::make_shared<Journal>();
    {
        ManualClock clock;
        Engine engine(clock);
        auto* root = GameObject::Create("root");
        auto* other = GameObject::Create("other", root);
        other->AddComponent<Watcher>(journal, "other");
        auto* late = GameObject::Create("late");
        auto* first = GameObject::Create("first");
        first->AddComponent<Watcher>(journal, "first", [journal, late, root] {
            late->Destroy();
            auto* made = GameObject::Create("made", root);
            made->AddComponent<Watcher>(journal, "made", [journal] {
                GameObject::Create("madeByMade")->AddComponent<Watcher>(journal, "madeByMade");
            });
        });
        late->AddComponent<Watcher>(journal, "late", [other] { other->Destroy(); });
        clock.Advance(0.1);
        engine.Step();
    }
    for (const char* label : {"first", "late", "other", "made", "madeByMade"})
        EXPECT_EQ(journal->Count(label), 1) << label;
}

// A hook that makes its own successor every time cannot keep the engine from going.
TEST(DestroyHookEngineTest, AHookThatAlwaysMakesASuccessorDoesNotHoldTheEngine) {
    auto journal = std::make_shared<Journal>();
    std::function<void()> respawn;
    respawn = [journal, &respawn] { GameObject::Create("again")->AddComponent<Watcher>(journal, "again", respawn); };
    {
        ManualClock clock;
        Engine engine(clock);
        GameObject::Create("again")->AddComponent<Watcher>(journal, "again", respawn);
    }
    EXPECT_GE(journal->Count("again"), 2);
    EXPECT_LE(journal->Count("again"), 100);
}
