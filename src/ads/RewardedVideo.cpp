/*
 * Passes each raise call on to the matching event; the arguments are taken by value and moved
 * along, so the event gets its own share of the sender.
 */
#include "ads/RewardedVideo.h"

namespace Ostrel::Ads {

void RewardedVideo::RaiseAdOpeningEvent(std::shared_ptr<RewardedVideo> sender) const { OnAdOpening.Raise(std::move(sender)); }
void RewardedVideo::RaiseAdClosedEvent(std::shared_ptr<RewardedVideo> sender) const { OnAdClosed.Raise(std::move(sender)); }
// Nothing here records that the video was rewarded; the code that raises the event keeps that
// state itself.
void RewardedVideo::RaiseAdRewarded(std::shared_ptr<RewardedVideo> sender, Reward reward) const {
    OnAdRewarded.Raise(std::move(sender), std::move(reward));
}
void RewardedVideo::RaiseAdClicked(std::shared_ptr<RewardedVideo> sender, Reward reward) const {
    OnAdClicked.Raise(std::move(sender), std::move(reward));
}
void RewardedVideo::RaiseAdLeavingApplication(std::shared_ptr<RewardedVideo> sender) const {
    OnAdLeavingApplication.Raise(std::move(sender));
}
void RewardedVideo::RaiseAdFailedToShow(std::shared_ptr<RewardedVideo> sender, std::string error) const {
    OnAdFailedToShow.Raise(std::move(sender), std::move(error));
}

} // namespace Ostrel::Ads
