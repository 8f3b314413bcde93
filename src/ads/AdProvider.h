#pragma once
// The advert provider base and its factory. The application object creates the app's one
// provider by key ("ironsource") and owns it for the life of the process; the advert policy
// loads and shows through it. Creation, loads and banner calls are main thread only; the advert
// objects' events reach their subscribers on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdBannerView.h"
#include "ads/AdEnums.h"
#include "ads/AdLoadInfo.h"
#include "ads/InterstitialLoadRequest.h"
#include "ads/RewardedVideoLoadRequest.h"
#include "framework/core/Config.h"
#include "framework/core/OrderedMap.h"

namespace Ostrel::Ads {

class AdProvider {
public:
    // Empty marker of a provider's start-up options.
    class InitOptions {
    public:
        virtual ~InitOptions() = default;
    };
    using InitOptionsPtr = std::shared_ptr<const InitOptions>;

    class IronSourceInitOptions;
    class IronSourceAdProvider;
    class IronSourceSharedAdProvider;
    class IronSourceInterstitial;
    class IronSourceRewardedVideo;
    class NullAdProvider;

    // Makes a provider from the configuration asset and its options (none allowed).
    using Factory = std::function<std::unique_ptr<AdProvider>(const Core::Config& config, InitOptionsPtr options)>;

    // Key to provider type name, in look-up order.
    static const Core::OrderedMap<std::string, std::string>& providers();

    // The provider of the key (any letter case). A known key whose provider is not in this build
    // throws NotSupportedException "Unable to initialize {key} ad provider. Plugin is probably not
    // installed"; an empty or unknown key takes the first registry entry whose provider exists,
    // and with none throws NotImplementedException "AdProvider - Failed to detect appropriate
    // adaptor: " + key. A provider's own construction error passes out.
    static std::unique_ptr<AdProvider> Create(const Core::Config& config, std::string_view provider,
                                              InitOptionsPtr options);

    // The provider types present in this build, by type name ("Ostrel.Ads.AdProvider+NullAdProvider").
    // The two providers of this client are present from the start; tests add and remove others.
    static void RegisterProviderType(std::string typeName, Factory factory);
    static void UnregisterProviderType(std::string_view typeName);
    static bool ProviderTypeExists(std::string_view typeName);

    virtual ~AdProvider() = default;

    virtual bool SupportsInterstitials() const = 0;
    virtual bool SupportsBannerAds() const = 0;
    virtual bool SupportsRewardedVideos() const = 0;
    virtual InterstitialLoadResultPtr LoadInterstitial(InterstitialLoadRequestPtr request) = 0;
    virtual AdBannerViewPtr CreateBannerView(const std::string& placementId, int width, int height,
                                             AdPosition position, std::optional<AdLoadInfo> loadInfo) = 0;
    virtual RewardedVideoLoadResultPtr LoadRewardedVideo(RewardedVideoLoadRequestPtr request) = 0;
    // Parameters become the Extras of a new AdLoadInfo when the request has none; a request that
    // already carries one keeps it unchanged.
    virtual RewardedVideoLoadResultPtr LoadRewardedVideo(RewardedVideoLoadRequestPtr loadRequest,
                                                         const std::optional<std::map<std::string, std::string>>& parameters);

    // Width and height 0.
    AdBannerViewPtr CreateBannerView(const std::string& placementId, AdPosition position,
                                     std::optional<AdLoadInfo> loadInfo);

    // The provider's type name, as in the registry; the advert policy reports it as the network.
    virtual std::string ToString() const = 0;
};

} // namespace Ostrel::Ads
