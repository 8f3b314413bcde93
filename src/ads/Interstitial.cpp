/*
 * Forwards each raise to the matching event, moving the sender into it, so a step queued for the
 * main thread keeps the interstitial alive until its subscribers have been called.
 */
#include "ads/Interstitial.h"

namespace Ostrel::Ads {

void Interstitial::RaiseAdOpeningEvent(std::shared_ptr<Interstitial> sender) const { OnAdOpening.Raise(std::move(sender)); }
void Interstitial::RaiseAdClosedEvent(std::shared_ptr<Interstitial> sender) const { OnAdClosed.Raise(std::move(sender)); }
void Interstitial::RaiseAdLeavingApplication(std::shared_ptr<Interstitial> sender) const {
    OnAdLeavingApplication.Raise(std::move(sender));
}
void Interstitial::RaiseAdFailToShow(std::shared_ptr<Interstitial> sender, std::string errorMessage) const {
    OnAdFailedToShow.Raise(std::move(sender), std::move(errorMessage));
}

} // namespace Ostrel::Ads
