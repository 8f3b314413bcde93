/*
 * Passes interstitial and rewarded-video loads straight to the shared provider obtained at
 * construction, and refuses banners by throwing.
 */
#include "ads/IronSourceAdProvider.h"

#include "ads/IronSourceSharedAdProvider.h"
#include "framework/exceptions/Exceptions.h"

namespace Ostrel::Ads {

AdProvider::IronSourceAdProvider::IronSourceAdProvider(const Core::Config& config, InitOptionsPtr options)
    : sharedAdProvider(IronSourceSharedAdProvider::InitOrGetSharedInstance(config, std::move(options))) {}

InterstitialLoadResultPtr AdProvider::IronSourceAdProvider::LoadInterstitial(InterstitialLoadRequestPtr request) {
    return sharedAdProvider->LoadInterstitial(std::move(request));
}

AdBannerViewPtr AdProvider::IronSourceAdProvider::CreateBannerView(const std::string&, int, int, AdPosition,
                                                                   std::optional<AdLoadInfo>) {
    // The base overload without sizes ends up here too, so callers should ask SupportsBannerAds
    // first instead of expecting a null view.
    throw Exceptions::NotSupportedException("Ostrel IronSource provider does not support banner views.");
}

RewardedVideoLoadResultPtr AdProvider::IronSourceAdProvider::LoadRewardedVideo(RewardedVideoLoadRequestPtr request) {
    return sharedAdProvider->LoadRewardedVideo(std::move(request));
}

} // namespace Ostrel::Ads
