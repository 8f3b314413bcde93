/*
 * Pins down the order in which the engine calls component hooks, and which calls act at once and
 * which wait for a frame. Recorders append "label.hook" to one global list, and the tests drive
 * the engine, then take the list and compare it whole, so a missing, extra or misplaced hook
 * fails. The later tests cover what surrounds the hooks: delayed destruction, errors, inherited
 * activity, sibling order and the text dump of the tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/TreeDump.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Shared by all recorders so that the order across different components shows; SetUp empties it
// because it outlives each test.
std::vector<std::string> g_events;

class Recorder : public Component {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    std::string label_;
    bool throwInFrame = false;

protected:
    void Note(const std::string& what) { g_events.push_back(label_ + "." + what); }
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnSceneStart() override { Note("start"); }
    void OnFrame(float) override {
        // Noted before the throw, so a failing frame hook still leaves its event in the list.
        Note("frame");
        if (throwInFrame) throw std::runtime_error("boom");
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
    void OnFocusChanged(bool f) override { Note(f ? "focus" : "blur"); }
    void OnPauseChanged(bool p) override { Note(p ? "pause" : "resume"); }
    void OnQuitting() override { Note("quit"); }
};

// Looks up a sibling component when created, as dialog controllers do.
class NeedsSibling : public Component {
public:
    bool foundSibling = false;

protected:
    // Searches below its own object, so it succeeds only if the Label child and its Recorder
    // already exist when this hook runs.
    void OnCreated() override { foundSibling = Object().Find("Label") && Object().Find("Label")->GetComponent<Recorder>(); }
};

class HookOrderTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override { g_events.clear(); }
    // Returns the events and leaves the list empty, so each comparison covers only what happened
    // since the previous Take.
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(HookOrderTest, LifeOfOneComponent) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>("a");
    // Created and enabled run inside AddComponent; start waits for the first frame.
    EXPECT_EQ(Take(), (Events{"a.created", "a.enabled"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"a.start", "a.frame"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"a.frame"}));
    go->SetActive(false);
    Frames(1);
    go->SetActive(true);
    // The frame run while the object was inactive adds nothing, and enabling it again doesn't
    // repeat start.
    EXPECT_EQ(Take(), (Events{"a.disabled", "a.enabled"}));
    engine.SetFocus(false);
    engine.SetPaused(true);
    engine.Quit();
    // Focus, pause and quit hooks run inside the calls themselves, with no frame in between.
    EXPECT_EQ(Take(), (Events{"a.blur", "a.pause", "a.quit"}));
    go->Destroy();
    // Destroy only marks the object; its disabled and destroyed hooks wait for the next frame.
    EXPECT_EQ(Take(), Events{});
    Frames(1);
    EXPECT_EQ(Take(), (Events{"a.disabled", "a.destroyed"})) << "no frame hook after Destroy";
}

TEST_F(HookOrderTest, StartHooksOfAFrameRunBeforeItsFrameHooks) {
    GameObject::Create("A")->AddComponent<Recorder>("a");
    GameObject::Create("B")->AddComponent<Recorder>("b");
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (Events{"a.start", "b.start", "a.frame", "b.frame"}));
}

TEST_F(HookOrderTest, DisabledComponentStartsWhenFirstEnabled) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>("a");
    // Disabled before any frame has run, so start stays owed through both frames and comes only
    // after the component is enabled again.
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Take(), (Events{"a.created", "a.enabled", "a.disabled"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"a.enabled", "a.start", "a.frame"}));
}

TEST_F(HookOrderTest, TreeBuildRunsCreationHooksOnceTheTreeExists) {
    engine.RegisterTemplate("Dialog", [](GameObject* parent) {
        auto* root = GameObject::Create("Dialog", parent);
        // Added before Label exists. Were OnCreated run right here, as it is outside a template,
        // the lookup would fail; Instantiate holds the hooks back until the builder has returned.
        root->AddComponent<NeedsSibling>();
        GameObject::Create("Label", root)->AddComponent<Recorder>("label");
        return root;
    });
    auto* dialog = engine.Instantiate("Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetComponent<NeedsSibling>()->foundSibling);
    EXPECT_EQ(Take(), (Events{"label.created", "label.enabled"}));
    EXPECT_THROW(engine.Instantiate("Missing"), std::invalid_argument);
}

TEST_F(HookOrderTest, DestroyedObjectStaysReadableUntilTheEndOfTheFrame) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", parent);
    auto* rec = child->AddComponent<Recorder>("child");
    Weak<GameObject> weakParent(parent);
    Weak<Recorder> weakRec(rec);
    Frames(1);
    Take();

    parent->Destroy();
    // Between Destroy and the end of the frame the object is still in memory, so weak handles
    // resolve and fields can be read. Searches by name already pass over it, and its children are
    // marked along with it.
    EXPECT_TRUE(weakParent);
    EXPECT_EQ(weakRec->label_, "child");
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_TRUE(child->IsDestroying());
    EXPECT_EQ(engine.FindByName("Parent"), nullptr);
    Frames(1);
    EXPECT_FALSE(weakParent);
    EXPECT_FALSE(weakRec);
    EXPECT_EQ(Take(), (Events{"child.disabled", "child.destroyed"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(HookOrderTest, DestroyingAComponentAloneKeepsItsObject) {
    auto* go = GameObject::Create("A");
    auto* rec = go->AddComponent<Recorder>("a");
    Weak<Recorder> weak(rec);
    Take();
    GameObject::Destroy(rec);
    // The marked component is hidden from lookups at once, though it is freed only in the next
    // frame.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(Take(), (Events{"a.disabled", "a.destroyed"}));
    EXPECT_EQ(engine.FindByName("A"), go);
}

TEST_F(HookOrderTest, AnErrorInOneHookDoesNotStopTheFrame) {
    Log::Capture log;
    GameObject::Create("A")->AddComponent<Recorder>("a")->throwInFrame = true;
    GameObject::Create("B")->AddComponent<Recorder>("b");
    Take();
    Frames(1);
    // The throw from "a" comes before the frame hook of "b", which still runs; the error is logged
    // with the hook's name instead.
    EXPECT_EQ(Take(), (Events{"a.start", "b.start", "a.frame", "b.frame"}));
    EXPECT_TRUE(log.Contains(Log::Level::Exception, "OnFrame: boom"));
}

TEST_F(HookOrderTest, DeactivatingAParentDisablesTheWholeSubtree) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root);
    child->AddComponent<Recorder>("child");
    Take();
    root->SetActive(false);
    // ActiveSelf is the object's own flag, while ActiveInHierarchy also depends on its parents.
    // Hooks follow the second.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Already inactive through its parent, so this gives no second disabled event, and its own
    // flag then keeps it off when the root comes back.
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Take(), (Events{"child.disabled"}));
    child->SetActive(true);
    EXPECT_EQ(Take(), (Events{"child.enabled"}));
}

TEST_F(HookOrderTest, SiblingOrderAndPaths) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", root);
    auto* c = GameObject::Create("C", b);
    // The order becomes B, A, which puts A at index 1; moving A to index 0 then gives A, B.
    b->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(a->SiblingIndex(), 1);
    a->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), a);
    EXPECT_EQ(c->Path(), "Root/B/C");
    // Find takes a path relative to the object it is called on, whereas FindByPath starts with the
    // root's own name.
    EXPECT_EQ(root->Find("B/C"), c);
    EXPECT_EQ(engine.FindByPath("Root/B/C"), c);
    // C lies below Root, so this move would close the tree into a loop.
    EXPECT_THROW(root->SetParent(c), std::invalid_argument);
    EXPECT_EQ(TreeDump::Visible(engine, {.geometry = false}), "Root\n  Root/A\n  Root/B\n    Root/B/C\n");
    c->SetActive(false);
    // Dumping a single object starts the indent at that object but still prints full paths. An
    // inactive child is listed with a mark in place of its geometry.
    EXPECT_EQ(TreeDump::Visible(*b), "Root/B @960,540 100x100\n  Root/B/C (inactive)\n");
}

} // namespace
