#include "ads/AdEvent.h"

#include "framework/core/OstrelManager.h"
#include "platform/log/Log.h"

namespace Ostrel::Ads::Detail {

void RunOnMainThread(Threading::Action step) {
    auto* root = Core::OstrelManager::Instance();
    if (!root) {
        Platform::Log::Warning("Advert event dropped: no framework root to reach the main thread.");
        return;
    }
    root->RunOrQueueActionOnMainThread(std::move(step));
}

} // namespace Ostrel::Ads::Detail
