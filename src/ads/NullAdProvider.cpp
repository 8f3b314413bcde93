/*
 * Refuses each kind of advert with its own exception text; no result comes back and no request
 * event is raised, so a caller must ask the Supports methods first or catch the exception.
 */
#include "ads/NullAdProvider.h"

#include "framework/exceptions/Exceptions.h"

namespace Ostrel::Ads {

// Neither argument is looked at, so null options are accepted here.
AdProvider::NullAdProvider::NullAdProvider(const Core::Config&, InitOptionsPtr) {}

InterstitialLoadResultPtr AdProvider::NullAdProvider::LoadInterstitial(InterstitialLoadRequestPtr) {
    throw Exceptions::NotSupportedException("NullAdProvider does not support interstitials.");
}

AdBannerViewPtr AdProvider::NullAdProvider::CreateBannerView(const std::string&, int, int, AdPosition,
                                                             std::optional<AdLoadInfo>) {
    throw Exceptions::NotSupportedException("NullAdProvider does not support banner views.");
}

RewardedVideoLoadResultPtr AdProvider::NullAdProvider::LoadRewardedVideo(RewardedVideoLoadRequestPtr) {
    throw Exceptions::NotSupportedException("NullAdProvider does not support rewarded videos.");
}

} // namespace Ostrel::Ads
