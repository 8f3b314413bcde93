// The screen-shape and device-model tests and the popup canvas's match, as a table of screens and
// models, including the two ratios that sit exactly on a boundary.
#include <gtest/gtest.h>

#include "lobby/LobbyManager.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "support/EngineFixture.h"

namespace {

// Each row pairs a screen size and a device model with the answers expected for them, and two
// tests run over every row. The first passes the values straight to LobbyManager's static rules.
// The second puts them into the engine's screen and the current device, then checks that a live
// LobbyManager reaches the same answers and writes the match to its canvas.
struct Screen {
    const char* name;
    const char* model;
    float width;
    float height;
    bool weird;
    bool tablet;
    bool iphoneX;
    bool iphone8;
    // It is 1 in the rows marked weird or iphone8 and 0 in the others; a tablet row gets 0.
    float match;
};

// The boundaries differ: 2150/1500 (about 1.433) still counts as a tablet, while 1690/900 (about
// 1.878) does not yet count as weird. A model can decide alone, as the iPad on a 16:9 screen
// shows. Models are compared whole, so "iPhone10,30" does not pass for "iPhone10,3", and a model
// outside the list gets no iPhone treatment.
const Screen kScreens[] = {
    {"LongPhone", "Pixel 7", 2400, 1080, true, false, false, false, 1},
    {"SixteenByNine", "Pixel 3a", 1920, 1080, false, false, false, false, 0},
    {"FourByThree", "SM-T500", 2048, 1536, false, true, false, false, 0},
    {"ExactlyTabletRatio", "Pixel C", 2150, 1500, false, true, false, false, 0},
    {"ExactlyWeirdRatio", "Pixel", 1690, 900, false, false, false, false, 0},
    {"IPadModelOnAWideScreen", "iPad13,4", 1920, 1080, false, true, false, false, 0},
    {"IPhoneX", "iPhone10,3", 2436, 1125, true, false, true, true, 1},
    {"IPhone8OnSixteenByNine", "iPhone10,1", 1334, 750, false, false, false, true, 1},
    {"LastListedModel", "iPhone14,5", 2532, 1170, true, false, true, true, 1},
    {"ModelNamesMatchExactly", "iPhone10,30", 1920, 1080, false, false, false, false, 0},
    {"UnlistedNewerIphone", "iPhone15,2", 1920, 1080, false, false, false, false, 0},
};

class LobbyDeviceTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<Screen> {};

} // namespace

TEST_P(LobbyDeviceTest, RatioAndModelRules) {
    const auto& s = GetParam();
    EXPECT_EQ(LobbyManager::IsWeirdScaleOf(s.width, s.height), s.weird);
    EXPECT_EQ(LobbyManager::IsIPadOf(s.model, s.width, s.height), s.tablet);
    EXPECT_EQ(LobbyManager::IsIphoneXAndUpModel(s.model), s.iphoneX);
    EXPECT_EQ(LobbyManager::IsIphone8AndUpModel(s.model), s.iphone8);
    EXPECT_EQ(LobbyManager::PopupCanvasMatchOf(s.model, s.width, s.height), s.match);
}

// The controller reads the engine's screen and the device in use, and sets the canvas it holds.
TEST_P(LobbyDeviceTest, TheControllerAppliesTheRulesToItsScreenAndCanvas) {
    const auto& s = GetParam();
    // The current device is shared by the whole process, so it is saved here and put back at the
    // end. The checks between are EXPECT, which continue after a failure, so the restore is still
    // reached.
    const auto previous = Platform::DeviceInfo::Current();
    auto device = previous;
    device.model = s.model;
    Platform::DeviceInfo::SetCurrent(device);
    engine.Screen().width = static_cast<int>(s.width);
    engine.Screen().height = static_cast<int>(s.height);
    auto* lobby = Platform::GameObject::Create("Lobby")->AddComponent<LobbyManager>();
    auto* canvas = Platform::GameObject::Create("PopupCanvas")->AddComponent<Platform::UI::CanvasScaler>();
    // This is neither of the two expected values, so a setup that leaves the canvas untouched
    // fails in every row.
    canvas->matchWidthOrHeight = 0.5f;
    lobby->popupCanvas = canvas;
    lobby->SetupPopupCanvasScale();
    EXPECT_EQ(canvas->matchWidthOrHeight, s.match);
    EXPECT_EQ(lobby->IsWeirdScale(), s.weird);
    EXPECT_EQ(lobby->IsIPad(), s.tablet);
    EXPECT_EQ(lobby->IsIphoneXAndUp(), s.iphoneX);
    EXPECT_EQ(lobby->GetScreenSafeAreaXPosition(), 0.0f);
    Platform::DeviceInfo::SetCurrent(previous);
}

INSTANTIATE_TEST_SUITE_P(Screens, LobbyDeviceTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });
