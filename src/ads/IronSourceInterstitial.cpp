/*
 * Shows an interstitial through the SDK when the SDK reports one ready, and otherwise raises the
 * fail-to-show event.
 */
#include "ads/IronSourceInterstitial.h"

namespace Ostrel::Ads {

AdProvider::IronSourceInterstitial::IronSourceInterstitial(InterstitialLoadRequestPtr request,
                                                           InterstitialLoadResultPtr result,
                                                           std::shared_ptr<Platform::Sdk::AdMediation> sdk)
    : Request(std::move(request)), Result(result), sdk_(std::move(sdk)) {}

bool AdProvider::IronSourceInterstitial::IsReady() const { return sdk_->IsInterstitialReady(); }

void AdProvider::IronSourceInterstitial::Show() {
    // The failure path calls shared_from_this, which throws std::bad_weak_ptr unless a shared_ptr
    // already owns this object.
    if (IsReady())
        sdk_->ShowInterstitial();
    else
        RaiseAdFailToShow(shared_from_this(), "Attempted to show interstitials before it is ready.");
}

} // namespace Ostrel::Ads
