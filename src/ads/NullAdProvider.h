/*
 * Its Supports answers are all false, matching the calls that throw, so a caller that asks first
 * does not meet the exception.
 */
#pragma once
// The provider that supports nothing: every load and banner call throws NotSupportedException.
#include "ads/AdProvider.h"

namespace Ostrel::Ads {

class AdProvider::NullAdProvider : public AdProvider {
public:
    static constexpr const char* TypeName = "Ostrel.Ads.AdProvider+NullAdProvider";

    NullAdProvider(const Core::Config& config, InitOptionsPtr options);

    bool SupportsInterstitials() const override { return false; }
    bool SupportsBannerAds() const override { return false; }
    bool SupportsRewardedVideos() const override { return false; }
    InterstitialLoadResultPtr LoadInterstitial(InterstitialLoadRequestPtr request) override;
    using AdProvider::CreateBannerView;
    // The using declaration above is needed: an override hides the base's other overloads of the
    // same name. LoadRewardedVideo below has one for the same reason.
    AdBannerViewPtr CreateBannerView(const std::string& placementId, int width, int height, AdPosition position,
                                     std::optional<AdLoadInfo> loadInfo) override;
    using AdProvider::LoadRewardedVideo;
    RewardedVideoLoadResultPtr LoadRewardedVideo(RewardedVideoLoadRequestPtr request) override;
    std::string ToString() const override { return TypeName; }
};

} // namespace Ostrel::Ads
