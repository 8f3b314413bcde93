/*
 * Attaches the receiver before passing the first time, then passes absolute time each frame,
 * ignoring the frame's delta, until destruction detaches it.
 */
#include "platform/sdk/AdMediationReceiver.h"

#include "platform/engine/Time.h"

namespace Platform::Sdk {

void AdMediationReceiver::OnCreated() {
    sdk_->AttachReceiver();
    sdk_->AdvanceTime(Time::RealTimeSinceStart());
}

void AdMediationReceiver::OnFrame(float) { sdk_->AdvanceTime(Time::RealTimeSinceStart()); }

void AdMediationReceiver::OnDestroyed() { sdk_->DetachReceiver(); }

} // namespace Platform::Sdk
