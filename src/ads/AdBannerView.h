#pragma once
// A banner advert view. Declared for banner providers; no provider of this client makes one.
// Events reach their subscribers on the main thread (see AdEvent.h).
#include <memory>

#include "ads/AdEvent.h"

namespace Ostrel::Ads {

class AdBannerView {
public:
    using BannerViewEventHandler = Core::Delegate<void(std::shared_ptr<AdBannerView> sender)>;

    virtual ~AdBannerView() = default;

    AdEvent<std::shared_ptr<AdBannerView>> OnAdLoaded;
    AdEvent<std::shared_ptr<AdBannerView>> OnAdFailedToLoad;
    AdEvent<std::shared_ptr<AdBannerView>> OnAdOpening;
    AdEvent<std::shared_ptr<AdBannerView>> OnAdClosed;
    AdEvent<std::shared_ptr<AdBannerView>> OnAdLeavingApplication;

    virtual bool IsReady() const = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    void RaiseAdLoadedEvent(std::shared_ptr<AdBannerView> sender) const { OnAdLoaded.Raise(std::move(sender)); }
    void RaiseAdFailedToLoadEvent(std::shared_ptr<AdBannerView> sender) const { OnAdFailedToLoad.Raise(std::move(sender)); }
    void RaiseAdOpeningEvent(std::shared_ptr<AdBannerView> sender) const { OnAdOpening.Raise(std::move(sender)); }
    void RaiseAdClosedEvent(std::shared_ptr<AdBannerView> sender) const { OnAdClosed.Raise(std::move(sender)); }
    void RaiseAdLeavingApplication(std::shared_ptr<AdBannerView> sender) const {
        OnAdLeavingApplication.Raise(std::move(sender));
    }
};

using AdBannerViewPtr = std::shared_ptr<AdBannerView>;

} // namespace Ostrel::Ads
