#pragma once
// A caller's request for an interstitial and the result the load returns at once and fills
// later. The request's events reach their subscribers on the main thread (see AdEvent.h); the
// fields are main thread only.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdEvent.h"
#include "ads/AdLoadInfo.h"
#include "ads/Interstitial.h"

namespace Ostrel::Ads {

class InterstitialLoadRequest {
public:
    using AdLoadedHandler = Core::Delegate<void(std::shared_ptr<Ostrel::Ads::Interstitial> interstitial)>;
    using AdFailedToLoadHandler = Core::Delegate<void(std::string errorMessage)>;

    explicit InterstitialLoadRequest(std::string placementId, std::optional<AdLoadInfo> loadInfo = std::nullopt)
        : PlacementId(std::move(placementId)), LoadInfo(std::move(loadInfo)) {}

    std::string PlacementId;
    std::optional<AdLoadInfo> LoadInfo;

    AdEvent<std::shared_ptr<Ostrel::Ads::Interstitial>> OnLoaded;
    AdEvent<std::string> OnFailedToLoad;

    void RaiseOnLoaded(std::shared_ptr<Ostrel::Ads::Interstitial> interstitial) const {
        OnLoaded.Raise(std::move(interstitial));
    }
    void RaiseOnFailedToLoad(std::string errorMessage) const { OnFailedToLoad.Raise(std::move(errorMessage)); }
};

struct InterstitialLoadResult {
    std::optional<std::string> Error;
    std::shared_ptr<Ostrel::Ads::Interstitial> Interstitial;

    bool IsDone() const { return Error.has_value() || Interstitial != nullptr; }
    bool IsLoaded() const { return Interstitial != nullptr; }
};

using InterstitialLoadRequestPtr = std::shared_ptr<InterstitialLoadRequest>;
using InterstitialLoadResultPtr = std::shared_ptr<InterstitialLoadResult>;

} // namespace Ostrel::Ads
