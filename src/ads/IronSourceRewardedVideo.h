#pragma once
// The rewarded video of one ironSource load. Availability and show go to the SDK at the request's
// placement; its events are raised by the shared provider from the SDK's notices. Main thread
// only, apart from the events (see AdEvent.h).
#include <memory>

#include "ads/AdProvider.h"
#include "ads/RewardedVideo.h"

namespace Ostrel::Ads {

class AdProvider::IronSourceRewardedVideo : public RewardedVideo,
                                            public std::enable_shared_from_this<IronSourceRewardedVideo> {
public:
    IronSourceRewardedVideo(RewardedVideoLoadRequestPtr request, RewardedVideoLoadResultPtr result,
                            std::weak_ptr<IronSourceSharedAdProvider> sharedProvider);
    ~IronSourceRewardedVideo() override { IronSourceRewardedVideo::Destroy(); }

    bool IsReady() const override;
    // Not ready: nothing happens and no event is raised.
    void Show() override;
    void Destroy() override {}

    RewardedVideoLoadRequestPtr Request;
    // Held weakly: the result holds this video when the load succeeded.
    std::weak_ptr<RewardedVideoLoadResult> Result;
    // Set by the first reward notice, never cleared.
    bool HasRewarded = false;
    std::weak_ptr<IronSourceSharedAdProvider> sharedProvider;
};

} // namespace Ostrel::Ads
