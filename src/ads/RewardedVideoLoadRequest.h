#pragma once
// A caller's request for a rewarded video and the result the load returns at once (availability
// is decided at the call). The request's events reach their subscribers on the main thread (see
// AdEvent.h); the fields are main thread only.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdEvent.h"
#include "ads/AdLoadInfo.h"
#include "ads/RewardedVideo.h"

namespace Ostrel::Ads {

class RewardedVideoLoadRequest {
public:
    using RewaredVideoLoadedHandler = Core::Delegate<void(std::shared_ptr<Ostrel::Ads::RewardedVideo> rewardedVideo)>;
    using AdFailedToLoadHandler = Core::Delegate<void(std::string errorMessage)>;

    explicit RewardedVideoLoadRequest(std::string placementId, std::optional<AdLoadInfo> loadInfo = std::nullopt)
        : PlacementId(std::move(placementId)), LoadInfo(std::move(loadInfo)) {}

    std::string PlacementId;
    std::optional<AdLoadInfo> LoadInfo;

    AdEvent<std::shared_ptr<Ostrel::Ads::RewardedVideo>> OnLoaded;
    AdEvent<std::string> OnFailedToLoad;

    void RaiseOnLoaded(std::shared_ptr<Ostrel::Ads::RewardedVideo> rewardedVideo) const {
        OnLoaded.Raise(std::move(rewardedVideo));
    }
    void RaiseOnFailedToLoad(std::string errorMessage) const { OnFailedToLoad.Raise(std::move(errorMessage)); }
};

struct RewardedVideoLoadResult {
    std::optional<std::string> Error;
    std::shared_ptr<Ostrel::Ads::RewardedVideo> RewardedVideo;

    bool IsDone() const { return Error.has_value() || RewardedVideo != nullptr; }
    bool IsLoaded() const { return RewardedVideo != nullptr; }
};

using RewardedVideoLoadRequestPtr = std::shared_ptr<RewardedVideoLoadRequest>;
using RewardedVideoLoadResultPtr = std::shared_ptr<RewardedVideoLoadResult>;

} // namespace Ostrel::Ads
