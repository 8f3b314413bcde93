/*
 * Hands an event's delivery step to the framework root, and logs a warning when the root does not
 * take it.
 */
#include "ads/AdEvent.h"

#include "framework/core/OstrelManager.h"
#include "platform/log/Log.h"

namespace Ostrel::Ads::Detail {

void RunOnMainThread(Threading::Action step) {
    if (!Core::OstrelManager::PostToMainThread(std::move(step), true))
        Platform::Log::Warning("Advert event dropped: no framework root to reach the main thread.");
}

} // namespace Ostrel::Ads::Detail
