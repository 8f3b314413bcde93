#pragma once
// The provider over the ironSource mediation service: interstitials and rewarded videos, no
// banners. Every load passes on to the process-wide shared provider, which owns the SDK set-up
// and its notices. Main thread only.
#include <memory>
#include <string>

#include "ads/AdProvider.h"

namespace Ostrel::Ads {

class AdProvider::IronSourceInitOptions : public AdProvider::InitOptions {
public:
    std::string AppId;        // the mediation service's app key
    std::string UniqueUserId; // the device's unique identifier; not given to the SDK
};

class AdProvider::IronSourceAdProvider : public AdProvider {
public:
    static constexpr const char* TypeName = "Ostrel.Ads.AdProvider+IronSourceAdProvider";

    // Builds the shared provider on first use; its set-up errors pass out.
    IronSourceAdProvider(const Core::Config& config, InitOptionsPtr options);

    bool SupportsInterstitials() const override { return true; }
    bool SupportsBannerAds() const override { return false; }
    bool SupportsRewardedVideos() const override { return true; }
    InterstitialLoadResultPtr LoadInterstitial(InterstitialLoadRequestPtr request) override;
    using AdProvider::CreateBannerView;
    AdBannerViewPtr CreateBannerView(const std::string& placementId, int width, int height, AdPosition position,
                                     std::optional<AdLoadInfo> loadInfo) override;
    using AdProvider::LoadRewardedVideo;
    RewardedVideoLoadResultPtr LoadRewardedVideo(RewardedVideoLoadRequestPtr request) override;
    std::string ToString() const override { return TypeName; }

    std::shared_ptr<IronSourceSharedAdProvider> sharedAdProvider;
};

} // namespace Ostrel::Ads
