/*
 * Builds a one-line report of a button's screen position and writes it to the platform log.
 * LogButtonPosition gives up silently in production or without an engine, and otherwise passes the
 * current screen size to ButtonPositionLine, which does the arithmetic alone.
 */
#include "framework/test/Automation.h"

#include <cmath>

#include "framework/core/OstrelManager.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace Morrowgate::KestroCasino {
namespace {

std::string Whole(double value) {
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

bool IsProduction() {
    auto* root = Ostrel::Core::OstrelManager::Instance();
    // Without a manager this is false, so the line is still written.
    return root && root->Config().IsProductionEnvironment;
}

} // namespace

std::string Automation::ButtonPositionLine(Platform::Vec2 worldPosition, std::string_view buttonName,
                                           int screenWidth, int screenHeight) {
    // Flips y to count from the top: height 1920 and y 1500.6 give 419.4, written as 419.
    const double fromTop = static_cast<double>(screenHeight) - static_cast<double>(worldPosition.y);
    return "Automation[e=button&name=" + std::string(buttonName) + "&x=" + Whole(worldPosition.x) +
           "&y=" + Whole(fromTop) + "&screenwidth=" + std::to_string(screenWidth) + "]";
}

void Automation::LogButtonPosition(const Platform::RectTransform& transform, std::string_view buttonName) {
    if (IsProduction()) return;
    auto* engine = Platform::Engine::Current();
    if (!engine) return;
    const auto& screen = engine->Screen();
    Platform::Log::Info(ButtonPositionLine(transform.WorldPosition(), buttonName, screen.width, screen.height));
}

} // namespace Morrowgate::KestroCasino
