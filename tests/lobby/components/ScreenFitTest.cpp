// The notched-phone fit and the multi-touch switch.
#include <gtest/gtest.h>

#include "lobby/LobbyDeviceTests.h"
#include "lobby/components/InputManager.h"
#include "lobby/components/iphonexTabScaler.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

// Poses as different phones and checks where the tab layout ends up. The device information is
// shared by the whole process, so it is saved when the fixture is constructed and put back in
// TearDown; otherwise a posed model would leak into later tests.
class ScreenFitTest : public TestSupport::EngineFixture {
protected:
    DeviceInfo saved = DeviceInfo::Current();
    void TearDown() override { DeviceInfo::SetCurrent(saved); }

    // Changes only the model and keeps the other fields of the saved device. Call it before the
    // scaler is added, since the fit is applied as soon as the component is built.
    void PoseAs(const std::string& model) {
        DeviceInfo device = saved;
        device.model = model;
        DeviceInfo::SetCurrent(device);
    }
    struct Tabs {
        GameObject* tabs;
        GameObject* background;
        GameObject* scrollView;
    };
    // Gives the three rectangles different starting positions, so a test can tell an offset from a
    // fixed position. The scaler gets its references inside the build, before it runs; set later,
    // they would miss the first fit.
    Tabs MakeTabs() {
        Tabs made{};
        engine.BuildTree([&] {
            made.tabs = GameObject::Create("Tabs");
            made.tabs->Transform().anchoredPosition = {10, 40};
            made.background = GameObject::Create("Background");
            made.background->Transform().anchoredPosition = {-5, 7};
            made.scrollView = GameObject::Create("GameScrollView");
            made.scrollView->Transform().anchoredPosition = {100, -20};
            auto* scaler = made.tabs->AddComponent<iphonexTabScaler>();
            scaler->persistentBackground = made.background;
            scaler->gameScrollView = made.scrollView;
            return made.tabs;
        });
        return made;
    }
};

// The match is exact: a lower-case p or a trailing space is enough to fail. The list is not a
// simple numeric range either, as iPhone10,3 counts and iPhone10,1 does not.
TEST(LobbyDeviceTestsTest, OnlyTheListedModelsCountAsNotched) {
    const struct {
        const char* model;
        bool notched;
    } cases[] = {{"iPhone10,3", true}, {"iPhone14,5", true},  {"iPhone12,8", true}, {"iPhone10,1", false},
                 {"iphone10,3", false}, {"iPhone10,3 ", false}, {"Pixel 7", false},   {"", false}};
    for (const auto& c : cases) EXPECT_EQ(LobbyDeviceTests::IsIphoneXAndUp(c.model), c.notched) << c.model;
}

// All three rectangles move right by 36, the tabs by 16 more and the scroll view by 6 more: 10 +
// 36 + 16 = 62 and 100 + 36 + 6 = 142. Heights stay as they were for the tabs and the background,
// and the background keeps its scale.
TEST_F(ScreenFitTest, ANotchedPhoneShrinksTheTabsAndMovesThemClearOfTheNotch) {
    PoseAs("iPhone11,2");
    Tabs made = MakeTabs();
    EXPECT_EQ(made.tabs->Transform().localScale, (Vec3{0.54f, 0.54f, 0.54f}));
    EXPECT_FLOAT_EQ(made.tabs->Transform().anchoredPosition.x, 10 + 36 + 16);
    EXPECT_FLOAT_EQ(made.tabs->Transform().anchoredPosition.y, 40);
    EXPECT_FLOAT_EQ(made.background->Transform().anchoredPosition.x, -5 + 36);
    EXPECT_FLOAT_EQ(made.background->Transform().anchoredPosition.y, 7);
    EXPECT_FLOAT_EQ(made.scrollView->Transform().anchoredPosition.x, 100 + 36 + 6);
    EXPECT_EQ(made.background->Transform().localScale, (Vec3{1, 1, 1}));
}

TEST_F(ScreenFitTest, OtherDevicesKeepTheirLayout) {
    PoseAs("Pixel 7");
    Tabs made = MakeTabs();
    EXPECT_EQ(made.tabs->Transform().localScale, (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(made.tabs->Transform().anchoredPosition.x, 10);
    EXPECT_FLOAT_EQ(made.background->Transform().anchoredPosition.x, -5);
    EXPECT_FLOAT_EQ(made.scrollView->Transform().anchoredPosition.x, 100);
}

TEST_F(ScreenFitTest, WithoutItsRectanglesTheFitMovesOnlyItself) {
    PoseAs("iPhone13,4");
    auto* object = GameObject::Create("Tabs");
    auto* scaler = object->AddComponent<iphonexTabScaler>();
    // From 0, the default offsets give 36 + 16 = 52, with neither of the other two rectangles set.
    EXPECT_FLOAT_EQ(object->Transform().anchoredPosition.x, 52);
    scaler->newScale = 0.5f;
    scaler->newLeftPosOffset = 10;
    // A second call adds to the position already reached, 52 + 10 + 16 = 78, while the scale is
    // replaced: 0.5, not 0.54 * 0.5. Calling it repeatedly therefore keeps pushing the object to
    // the right.
    scaler->AdjustScaleAndPosition();
    EXPECT_FLOAT_EQ(object->Transform().anchoredPosition.x, 78);
    EXPECT_FLOAT_EQ(object->Transform().localScale.y, 0.5f);
}

TEST_F(ScreenFitTest, TheInputManagerTurnsMultiTouchOff) {
    auto& input = UI::Input::Current();
    // Switched on first, so the check below proves that the component turned it off.
    input.multiTouchEnabled = true;
    GameObject::Create("InputManager")->AddComponent<InputManager>();
    EXPECT_FALSE(input.multiTouchEnabled);
}

} // namespace
