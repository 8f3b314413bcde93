#include "analytics/BrindelAnalyticsManager.h"

#include "framework/logging/OstrelLogger.h"

namespace Morrowgate::KestroCasino {
namespace {
BrindelAnalyticsManager* registered = nullptr;
bool toldMissing = false;
} // namespace

BrindelAnalyticsManager* BrindelAnalyticsManager::Instance() {
    if (!registered && !toldMissing) {
        toldMissing = true;
        Ostrel::Logging::OstrelLogger::Warning("BrindelAnalyticsManager - no analytics facade registered; events are not sent");
    }
    return registered;
}

void BrindelAnalyticsManager::Register(BrindelAnalyticsManager* facade) {
    registered = facade;
    if (!facade) toldMissing = false;
}

} // namespace Morrowgate::KestroCasino
