#pragma once
// The interstitial of one ironSource load. Readiness and show go to the SDK (no placement is
// passed); its events are raised by the shared provider from the SDK's notices. Main thread only,
// apart from the events (see AdEvent.h).
#include <memory>

#include "ads/AdProvider.h"
#include "ads/Interstitial.h"
#include "platform/sdk/AdMediation.h"

namespace Ostrel::Ads {

class AdProvider::IronSourceInterstitial : public Interstitial,
                                           public std::enable_shared_from_this<IronSourceInterstitial> {
public:
    IronSourceInterstitial(InterstitialLoadRequestPtr request, InterstitialLoadResultPtr result,
                           std::shared_ptr<Platform::Sdk::AdMediation> sdk);
    ~IronSourceInterstitial() override { IronSourceInterstitial::Destroy(); }

    AdEvent<std::shared_ptr<Ostrel::Ads::Interstitial>> OnAdShowSuccess;
    void RaiseAdShowSuccess(std::shared_ptr<Ostrel::Ads::Interstitial> sender) const {
        OnAdShowSuccess.Raise(std::move(sender));
    }

    bool IsReady() const override;
    void Destroy() override {}
    // Not ready: OnAdFailedToShow with "Attempted to show interstitials before it is ready.".
    void Show() override;

    InterstitialLoadRequestPtr Request;
    // Held weakly: the result holds this interstitial once it is ready.
    std::weak_ptr<InterstitialLoadResult> Result;

private:
    std::shared_ptr<Platform::Sdk::AdMediation> sdk_;
};

} // namespace Ostrel::Ads
