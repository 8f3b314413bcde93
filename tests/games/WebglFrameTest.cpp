// The browser-build game view's frame and the game container's two small components.
#include "games/IphoneXWebviewScaler.h"
#include "games/WebViewEventReceiver.h"
#include "games/WebglFrame.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/CanvasScaler.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace {

// Keeps the last frame it was given; an empty `frame` means SetFrame was not called.
class FrameRecorder final : public Ostrel::WebKit::WebView {
public:
    void SetFrame(int32_t x, int32_t y, int32_t w, int32_t h) override { frame = std::array<int32_t, 4>{x, y, w, h}; }
    void SetVisibility(bool) override {}
    LoadResult LoadUrl(const std::string&, const std::string&) override { return {}; }
    void ExecuteJS(const std::string&) override {}
    void Destroy() override {}
    std::optional<std::array<int32_t, 4>> frame;
};

class WebglFrameTest : public TestSupport::EngineFixture {
protected:
    GameObject* Container(float w, float h, float parentW, float parentH) {
        auto* parent = GameObject::Create("Parent");
        parent->Transform().sizeDelta = {parentW, parentH};
        auto* container = GameObject::Create("Container", parent);
        container->Transform().sizeDelta = {w, h};
        return container;
    }
};

TEST_F(WebglFrameTest, TheFrameIsTheContainersShareOfItsParent) {
    struct Case {
        float w, h, parentW, parentH;
        std::array<int32_t, 4> frame;
    };
    // Width and height become percentages of the parent and the position is what is left of 100:
    // 80 x 60 in 100 x 100 gives x = 100 - 80 = 20 and y = 100 - 60 = 40. The third case shows
    // rounding to the nearest number: 33.3 gives 33 and 100 - 33.3 = 66.7 gives 67.
    for (const Case& c : {Case{80, 60, 100, 100, {20, 40, 80, 60}}, Case{100, 100, 100, 100, {0, 0, 100, 100}},
                          Case{33.3f, 66.6f, 100, 100, {67, 33, 33, 67}}, Case{960, 540, 1920, 1080, {50, 50, 50, 50}}}) {
        auto* container = Container(c.w, c.h, c.parentW, c.parentH);
        FrameRecorder view;
        WebglFrame state;
        state.CalculateWebglAndSetFrame(container->Transform(), container->Parent()->Transform(), &view);
        ASSERT_TRUE(view.frame);
        EXPECT_EQ(*view.frame, c.frame) << c.w << "x" << c.h;
        // The stored percentages keep their fraction, 33.3 where the frame has 33, so they are
        // compared with a small tolerance.
        EXPECT_NEAR(state.webglDisplayWidth, c.w / c.parentW * 100, 1e-3);
        EXPECT_NEAR(state.webglDisplayHeight, c.h / c.parentH * 100, 1e-3);
        EXPECT_FALSE(state.webViewHiddenWebGL);
    }
}

TEST_F(WebglFrameTest, WithoutAViewOnlyThePercentagesAreKept) {
    auto* container = Container(80, 60, 100, 100);
    WebglFrame state;
    state.CalculateWebglAndSetFrame(container->Transform(), container->Parent()->Transform(), nullptr);
    EXPECT_FLOAT_EQ(state.webglDisplayWidth, 80);
    EXPECT_TRUE(state.webViewHiddenWebGL);
    // A parent of no size gives no percentage, not an infinite one.
    auto* flat = Container(80, 60, 0, 0);
    FrameRecorder view;
    // The same state is used again, so the 80 of the first call must be replaced. Both percentages
    // become 0, which puts the position at 100 - 0 = 100 with a size of 0.
    state.CalculateWebglAndSetFrame(flat->Transform(), flat->Parent()->Transform(), &view);
    EXPECT_EQ(*view.frame, (std::array<int32_t, 4>{100, 100, 0, 0}));
}

TEST_F(WebglFrameTest, TheEventReceiverRemovesItselfAtItsFirstFrame) {
    auto* object = GameObject::Create("Receiver");
    // The resize handler is called before the component's first frame, so it has to work on an
    // object that has not started.
    object->AddComponent<WebViewEventReceiver>()->HandleWebGLResizeEvent();
    Frames(2);
    EXPECT_EQ(object->GetComponent<WebViewEventReceiver>(), nullptr);
    EXPECT_FALSE(object->IsDestroying()); // only the component goes
}

TEST_F(WebglFrameTest, TheScalerGrowsTheViewOnNotchedPhonesOnly) {
    engine.Screen().width = 2400;
    engine.Screen().height = 1080;
    auto* canvas = GameObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<Platform::UI::CanvasScaler>();
    // The width gives 2400 / 1200 = 2 and the height 1080 / 1080 = 1, so the expected 2 follows
    // the width.
    scaler->referenceResolution = {1200, 1080}; // a factor of 2
    // The device information is shared by the whole process, so it is put back after the loop. The
    // checks inside are EXPECTs, which let a mismatch still reach that line.
    const auto before = Platform::DeviceInfo::Current();
    // The first model has a notch and the second has none; an empty model counts as a phone
    // without one and leaves the scale at 1.
    for (auto [model, expected] : {std::pair{"iPhone11,2", 2.0f}, std::pair{"iPhone10,1", 1.0f}, std::pair{"", 1.0f}}) {
        auto device = before;
        device.model = model;
        Platform::DeviceInfo::SetCurrent(device);
        auto* view = GameObject::Create("GameView");
        view->Transform().localScale = {1, 1, 1};
        view->AddComponent<IphoneXWebviewScaler>()->otherCanvas = scaler;
        // Several frames show that the view grows once: a scale multiplied in each of three frames
        // would end at 8, not 2.
        Frames(3);
        EXPECT_EQ(view->Transform().localScale, (Platform::Vec3{expected, expected, expected})) << model;
        GameObject::Destroy(view);
        Frames(1);
    }
    Platform::DeviceInfo::SetCurrent(before);
}

} // namespace
