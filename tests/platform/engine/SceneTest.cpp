/*
 * Exercises the engine's object tree: scene loads, lookup by name, tag and component type,
 * placement of rectangles, and frame time. Objects are created through GameObject and looked up
 * again, and the returned pointers are compared for identity. A scene load waits for the next
 * frame, whereas Destroy and SetActive change the result of a lookup at once.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class Marker : public Component {};
// Derived from Marker so that a search for the base type has a derived component to find.
class Special : public Marker {};

class SceneTest : public TestSupport::EngineFixture {};

TEST_F(SceneTest, LoadingASceneReplacesAllButPersistentObjects) {
    engine.RegisterScene(0, "Boot", [] { GameObject::Create("BootThing")->AddComponent<Marker>(); });
    engine.RegisterScene(1, "Lobby", [] { GameObject::Create("LobbyThing"); });
    engine.LoadScene(0);
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneName(), "Boot");
    auto* keeper = GameObject::Create("Keeper");
    auto* keptChild = GameObject::Create("KeptChild", keeper);
    keeper->DontDestroyOnLoad();
    auto* moved = GameObject::Create("Moved", engine.FindByName("BootThing"));
    // Moved sits under an object that the load will remove. Making it persistent takes it out of
    // that parent, which would otherwise take it along.
    moved->DontDestroyOnLoad();
    EXPECT_EQ(moved->Parent(), nullptr);

    engine.LoadScene(1);
    EXPECT_NE(engine.FindByName("BootThing"), nullptr) << "a load waits for the frame";
    Frames(1);
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    EXPECT_EQ(engine.FindByName("BootThing"), nullptr);
    EXPECT_NE(engine.FindByName("LobbyThing"), nullptr);
    EXPECT_EQ(engine.FindByName("Keeper"), keeper);
    // The child was never marked itself; it stays because its parent does.
    EXPECT_EQ(engine.FindByName("KeptChild"), keptChild);
    EXPECT_EQ(engine.FindByName("Moved"), moved);
    EXPECT_THROW(engine.LoadScene(7), std::out_of_range);
}

TEST_F(SceneTest, FindSkipsInactiveAndDestroyedObjects) {
    auto* inactive = GameObject::Create("Inactive");
    inactive->AddComponent<Marker>();
    inactive->SetTag("Chip_TopBar");
    inactive->SetActive(false);
    auto* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<Special>();
    doomed->SetTag("Chip_TopBar");
    doomed->Destroy();
    // Both objects carry the component and the tag looked for, so only their state can keep them
    // out.
    EXPECT_EQ(engine.FindFirst<Marker>(), nullptr);
    EXPECT_EQ(engine.FindWithTag("Chip_TopBar"), nullptr);

    auto* live = GameObject::Create("Live");
    auto* special = live->AddComponent<Special>();
    live->SetTag("Chip_TopBar");
    EXPECT_EQ(engine.FindFirst<Marker>(), special) << "derived types are found";
    EXPECT_EQ(engine.FindWithTag("Chip_TopBar"), live);
    EXPECT_EQ(engine.FindAll<Marker>().size(), 1u);
    inactive->SetActive(true);
    // The reactivated object is found again and the destroyed one is not: 2, not 3.
    EXPECT_EQ(engine.FindAll<Marker>().size(), 2u);
    EXPECT_EQ(engine.FindAllWithTag("Chip_TopBar").size(), 2u);
}

TEST_F(SceneTest, ComponentLookupInChildrenAndParents) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root);
    auto* leaf = GameObject::Create("Leaf", mid);
    auto* hidden = leaf->AddComponent<Marker>();
    auto* top = root->AddComponent<Special>();
    leaf->SetActive(false);
    EXPECT_EQ(leaf->GetComponentInParent<Special>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), hidden);
    // The search begins at the object itself, and the root's Special counts as a Marker. With the
    // one on the inactive leaf that makes 2, without it 1.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
}

TEST_F(SceneTest, RectTransformPlacesChildrenInsideTheirParents) {
    engine.Screen().width = 1000;
    engine.Screen().height = 500;
    auto* panel = GameObject::Create("Panel");
    panel->Transform().Stretch();
    auto* button = GameObject::Create("Button", panel);
    auto& t = button->Transform();
    t.SetAnchors({1, 1}, {1, 1});
    t.pivot = {1, 1};
    t.sizeDelta = {100, 50};
    t.anchoredPosition = {-10, -10};
    EXPECT_EQ(panel->Transform().Size(), (Vec2{1000, 500}));
    // The pivot is the far corner, 10 units inside the panel's: 1000 - 10 and 500 - 10. The
    // rectangle reaches back from there by its size, so it starts at 890, 440.
    EXPECT_EQ(t.WorldPosition(), (Vec2{990, 490}));
    EXPECT_EQ(t.WorldRect(), (Rect{890, 440, 100, 50}));
    // The panel shrinks about its centre (500, 250). The pivot moves to 500 + 490 / 2 = 745 and
    // 250 + 240 / 2 = 370, and a size of 50 by 25 puts the start at 695, 345.
    panel->Transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(t.WorldRect(), (Rect{695, 345, 50, 25}));
    t.SetWorldPosition({600, 300});
    EXPECT_EQ(t.WorldPosition(), (Vec2{600, 300}));
}

TEST_F(SceneTest, TimeComesFromTheClock) {
    Frames(3, 0.5);
    EXPECT_EQ(engine.FrameCount(), 3);
    EXPECT_DOUBLE_EQ(engine.TimeSinceStart(), 1.5);
    // The scale applies to game time only: the next step of 0.5 s counts as 1.0 s scaled, while
    // real time reaches 4 * 0.5 = 2.0 s.
    engine.SetTimeScale(2);
    Frames(1, 0.5);
    EXPECT_FLOAT_EQ(engine.DeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(engine.UnscaledDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(engine.RealTimeSinceStart(), 2.0);
    clock.SetLocalOffsetMinutes(60);
    EXPECT_EQ(engine.LocalNow() - engine.UtcNow(), std::chrono::minutes(60));
}

} // namespace
