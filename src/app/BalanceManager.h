#pragma once
// The displayed chip balance: the profile's coins minus the hidden bank of credits that features
// have not shown yet. A rise counts up over 1.5 s with the coin sounds, a fall shows at once,
// and games and reward flows may hold updates. While it counts up it holds the force-reload
// block, so the session-expired reload waits. Main thread only.
#include <cstdint>

#include "framework/core/SceneSingleton.h"
#include "framework/events/Callback.h"
#include "framework/events/IEvent.h"

namespace Morrowgate::KestroCasino {

class BalanceManager : public SceneSingleton<BalanceManager> {
public:
    static constexpr float kCountUpSeconds = 1.5f;

    int64_t DisplayedBalance() const { return balance; }
    int64_t HiddenBalance() const { return hiddenBalance; }
    bool IsCountingUp() const { return countingUp_; }
    bool AreUpdatesBlocked() const { return balanceUpdatesBlocked; }

    // One display update toward the profile's coins minus the bank; nothing without a profile.
    void UpdateBalance(bool allowEvenIfBlocked);
    void InstantUpdate();
    Platform::Routine LerpBalance(float duration);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // The profile's coins minus the bank; the last one seen while no profile is held.
    int64_t Target();
    void OnUserChanged(const Ostrel::Events::IEvent& event);
    void OnBalanceUpdated(const Ostrel::Events::IEvent& event);
    void OnPushBank(const Ostrel::Events::IEvent& event);
    void OnPopBank(const Ostrel::Events::IEvent& event);
    void OnBalanceBlock(const Ostrel::Events::IEvent& event);
    void ReleaseForceReloadBlock();

    Platform::RoutineHandle updatingRoutine;
    bool isFirstUpdate = true;
    bool balanceUpdatesBlocked = false;
    int64_t hiddenBalance = 0;
    int64_t balance = 0;
    int64_t lastTarget_ = 0;
    bool countingUp_ = false;
    // A display update asked for the force-reload block and has not lifted it yet.
    bool holdingForceReload_ = false;
    bool listening_ = false;
};

} // namespace Morrowgate::KestroCasino
