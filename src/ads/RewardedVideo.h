#pragma once
// A rewarded video advert, made by a provider's load. Its events reach their subscribers on the
// main thread (see AdEvent.h); the raise operations may be called from any thread. IsReady, Show
// and Destroy are main thread only. A concrete video runs its own Destroy when it is destroyed.
#include <memory>
#include <string>

#include "ads/AdEvent.h"

namespace Ostrel::Ads {

class RewardedVideo {
public:
    struct Reward {
        std::string Type; // the reward's name
        double Amount = 0;
        bool operator==(const Reward&) const = default;
    };

    using RewardedVideoEventHandler = Core::Delegate<void(std::shared_ptr<RewardedVideo> sender)>;
    using AdRewardedEventHandler = Core::Delegate<void(std::shared_ptr<RewardedVideo> sender, Reward reward)>;
    using RewardedVideoFailToShowHandler =
        Core::Delegate<void(std::shared_ptr<RewardedVideo> sender, std::string errorMessage)>;

    virtual ~RewardedVideo() = default;

    AdEvent<std::shared_ptr<RewardedVideo>> OnAdOpening;
    AdEvent<std::shared_ptr<RewardedVideo>> OnAdClosed;
    AdEvent<std::shared_ptr<RewardedVideo>, Reward> OnAdRewarded;
    AdEvent<std::shared_ptr<RewardedVideo>, Reward> OnAdClicked;
    AdEvent<std::shared_ptr<RewardedVideo>> OnAdLeavingApplication;
    AdEvent<std::shared_ptr<RewardedVideo>, std::string> OnAdFailedToShow;

    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    void RaiseAdOpeningEvent(std::shared_ptr<RewardedVideo> sender) const;
    void RaiseAdClosedEvent(std::shared_ptr<RewardedVideo> sender) const;
    void RaiseAdRewarded(std::shared_ptr<RewardedVideo> sender, Reward reward) const;
    void RaiseAdClicked(std::shared_ptr<RewardedVideo> sender, Reward reward) const;
    void RaiseAdLeavingApplication(std::shared_ptr<RewardedVideo> sender) const;
    void RaiseAdFailedToShow(std::shared_ptr<RewardedVideo> sender, std::string error) const;
};

using RewardedVideoPtr = std::shared_ptr<RewardedVideo>;

} // namespace Ostrel::Ads
