/*
 * Checks the text line that reports a button's screen position, first as a function of position,
 * name and screen size, then through the call that logs it. The logging tests fix the screen size
 * and place a button in SetUp, then Boot an OstrelManager whose config says whether this is
 * production. That setting decides whether the line is written, so Boot comes before the logging
 * call.
 */
#include "framework/test/Automation.h"

#include <gtest/gtest.h>

#include "framework/core/OstrelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

namespace Morrowgate::KestroCasino {
namespace {

using Platform::GameObject;

struct LineCase {
    Platform::Vec2 position;
    const char* name;
    int width;
    int height;
    const char* line;
};

TEST(AutomationLineTest, TruncatesTowardZeroAndCountsYFromTheTop) {
    // y is subtracted from the height before the fraction is cut: 1920 - 1500.2 = 419.8 gives 419,
    // where cutting first would give 420.
    const LineCase cases[] = {
        {{540.7f, 1500.2f}, "Play", 1080, 1920, "Automation[e=button&name=Play&x=540&y=419&screenwidth=1080]"},
        {{0.0f, 0.0f}, "Corner", 1080, 1920, "Automation[e=button&name=Corner&x=0&y=1920&screenwidth=1080]"},
        // Off screen to the left and above the top edge: toward zero, not down.
        {{-3.9f, 1925.5f}, "Off", 1080, 1920, "Automation[e=button&name=Off&x=-3&y=-5&screenwidth=1080]"},
        {{10.99f, 0.5f}, "Half", 720, 1280, "Automation[e=button&name=Half&x=10&y=1279&screenwidth=720]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Automation::ButtonPositionLine(c.position, c.name, c.width, c.height), c.line) << c.name;
}

class AutomationLogTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        engine.Screen().width = 1080;
        engine.Screen().height = 1920;
        button = GameObject::Create("Play");
        button->Transform().SetWorldPosition({540.7f, 1500.2f});
    }

    void Boot(bool production) {
        auto* root = GameObject::Create("OstrelManager")->AddComponent<Ostrel::Core::OstrelManager>();
        Ostrel::Core::Config config;
        config.IsProductionEnvironment = production;
        root->Initialize(config);
    }

    GameObject* button = nullptr;
    // Constructed with the fixture, before SetUp, so it already exists when Boot runs.
    Platform::Log::Capture log;
};

TEST_F(AutomationLogTest, WritesTheButtonLineOutsideProduction) {
    Boot(false);
    Automation::LogButtonPosition(button->Transform(), "Play");
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Info,
                             "Automation[e=button&name=Play&x=540&y=419&screenwidth=1080]"));
}

TEST_F(AutomationLogTest, WritesNothingInProduction) {
    Boot(true);
    // Drops whatever booting logged, so the check covers the call below alone.
    log.Clear();
    Automation::LogButtonPosition(button->Transform(), "Play");
    EXPECT_FALSE(log.Contains("Automation["));
}

} // namespace
} // namespace Morrowgate::KestroCasino
