/*
 * Asks the shared provider's SDK for availability and for the show, reaching the provider through
 * a weak pointer, so a video that outlives it is not ready and its Show does nothing.
 */
#include "ads/IronSourceRewardedVideo.h"

#include "ads/IronSourceSharedAdProvider.h"

namespace Ostrel::Ads {

AdProvider::IronSourceRewardedVideo::IronSourceRewardedVideo(RewardedVideoLoadRequestPtr request,
                                                             RewardedVideoLoadResultPtr result,
                                                             std::weak_ptr<IronSourceSharedAdProvider> provider)
    : Request(std::move(request)), Result(result), sharedProvider(std::move(provider)) {}

bool AdProvider::IronSourceRewardedVideo::IsReady() const {
    auto provider = sharedProvider.lock();
    return provider && provider->Sdk().IsRewardedVideoAvailable();
}

void AdProvider::IronSourceRewardedVideo::Show() {
    auto provider = sharedProvider.lock();
    if (!provider || !provider->Sdk().IsRewardedVideoAvailable()) return;
    // Made current before the SDK is asked to show, so the notices of this show find this video.
    provider->SetCurrentRewardVideo(shared_from_this());
    provider->Sdk().ShowRewardedVideo(Request ? Request->PlacementId : std::string());
}

} // namespace Ostrel::Ads
