#pragma once
// An interstitial advert, made by a provider's load. Its events reach their subscribers on the
// main thread (see AdEvent.h); the raise operations may be called from any thread. IsReady,
// Destroy and Show are main thread only. A concrete interstitial runs its own Destroy when it is
// destroyed.
#include <memory>
#include <string>

#include "ads/AdEvent.h"

namespace Ostrel::Ads {

class Interstitial {
public:
    using InterstitialEventHandler = Core::Delegate<void(std::shared_ptr<Interstitial> sender)>;
    using InterstitialFailToShowHandler =
        Core::Delegate<void(std::shared_ptr<Interstitial> sender, std::string errorMessage)>;

    virtual ~Interstitial() = default;

    AdEvent<std::shared_ptr<Interstitial>> OnAdOpening;
    AdEvent<std::shared_ptr<Interstitial>> OnAdClosed;
    AdEvent<std::shared_ptr<Interstitial>> OnAdLeavingApplication;
    AdEvent<std::shared_ptr<Interstitial>, std::string> OnAdFailedToShow;

    virtual bool IsReady() const = 0;
    virtual void Destroy() = 0;
    virtual void Show() = 0;

    void RaiseAdOpeningEvent(std::shared_ptr<Interstitial> sender) const;
    void RaiseAdClosedEvent(std::shared_ptr<Interstitial> sender) const;
    void RaiseAdLeavingApplication(std::shared_ptr<Interstitial> sender) const;
    void RaiseAdFailToShow(std::shared_ptr<Interstitial> sender, std::string errorMessage) const;
};

using InterstitialPtr = std::shared_ptr<Interstitial>;

} // namespace Ostrel::Ads
