#include "app/BalanceManager.h"

#include <algorithm>
#include <limits>

#include "app/App.h"
#include "audio/AudioManager.h"
#include "events/app/BalanceIncreaseEvent.h"
#include "events/app/BalanceUpdatedEvent.h"
#include "events/app/PopKnownValueHiddenDisplayBank.h"
#include "events/app/PushKnownValueHiddenDisplayBank.h"
#include "events/app/ToggleBalanceBlock.h"
#include "events/app/ToggleForceReloadDialogBlock.h"
#include "events/app/TriggerCoinAnim.h"
#include "framework/events/EventDispatcher.h"
#include "platform/engine/Engine.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

std::string_view Key(BrindelEventType type) { return ToString(type); }
std::string_view Key(CasinoEventType type) { return ToString(type); }

const App::UserInfoRecord* Profile() {
    App* app = App::Instance();
    return app && app->UserInfo() ? &*app->UserInfo() : nullptr;
}

void PlayCoinSound(AudioId id, bool play) {
    if (auto* audio = AudioManager::Instance()) play ? audio->PlaySound(id) : audio->StopSound(id);
}

// Chip sums from the server's messages, held inside 64 bits whatever a message carries.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The share of the way from start to target, cut toward zero; exact for any distance that
// fits in 64 bits.
int64_t PartOfDistance(int64_t start, int64_t target, double fraction) {
    int64_t difference = 0;
    const double distance = __builtin_sub_overflow(target, start, &difference)
                                ? static_cast<double>(target) - static_cast<double>(start)
                                : static_cast<double>(difference);
    const double part = distance * fraction;
    constexpr double kLimit = 9.2e18; // inside the 64-bit range
    if (part >= kLimit) return static_cast<int64_t>(kLimit);
    if (part <= -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(part);
}

// Clears the count-up flag however the routine ends (finished, or stopped with its object).
struct CountUpFlag {
    Platform::Weak<BalanceManager> owner;
    bool* flag;
    ~CountUpFlag() {
        if (owner.Get()) *flag = false;
    }
};

} // namespace

void BalanceManager::OnCreated() {
    SceneSingleton<BalanceManager>::OnCreated();
    if (IsDuplicate() || listening_) return;
    listening_ = true;
    EventDispatcher::AddListener(Key(BrindelEventType::USER_CHANGED), Callback(this, &BalanceManager::OnUserChanged));
    EventDispatcher::AddListener(Key(CasinoEventType::BALANCE_UPDATED),
                                 Callback(this, &BalanceManager::OnBalanceUpdated));
    EventDispatcher::AddListener(Key(BrindelEventType::PUSH_DISPLAY_BANK_KNOWN_VALUE), Callback(this, &BalanceManager::OnPushBank));
    EventDispatcher::AddListener(Key(BrindelEventType::POP_DISPLAY_BANK_KNOWN_VALUE), Callback(this, &BalanceManager::OnPopBank));
    EventDispatcher::AddListener(Key(BrindelEventType::BALANCE_UPDATES_BLOCKED), Callback(this, &BalanceManager::OnBalanceBlock));
}

void BalanceManager::OnDisabled() {
    // A held update or a count-up ends with its object; the block it would have lifted goes now.
    if (holdingForceReload_) ReleaseForceReloadBlock();
}

void BalanceManager::OnDestroyed() {
    if (holdingForceReload_) ReleaseForceReloadBlock();
    if (!listening_) return;
    listening_ = false;
    EventDispatcher::RemoveListener(Key(BrindelEventType::USER_CHANGED), Callback(this, &BalanceManager::OnUserChanged));
    EventDispatcher::RemoveListener(Key(CasinoEventType::BALANCE_UPDATED),
                                    Callback(this, &BalanceManager::OnBalanceUpdated));
    EventDispatcher::RemoveListener(Key(BrindelEventType::PUSH_DISPLAY_BANK_KNOWN_VALUE), Callback(this, &BalanceManager::OnPushBank));
    EventDispatcher::RemoveListener(Key(BrindelEventType::POP_DISPLAY_BANK_KNOWN_VALUE), Callback(this, &BalanceManager::OnPopBank));
    EventDispatcher::RemoveListener(Key(BrindelEventType::BALANCE_UPDATES_BLOCKED), Callback(this, &BalanceManager::OnBalanceBlock));
}

void BalanceManager::OnEnabled() {
    if (!IsDuplicate() && Profile()) UpdateBalance(false);
}

int64_t BalanceManager::Target() {
    if (const auto* profile = Profile()) lastTarget_ = SaturatingSub(profile->Coins, hiddenBalance);
    return lastTarget_;
}

void BalanceManager::UpdateBalance(bool allowEvenIfBlocked) {
    if (balanceUpdatesBlocked && !allowEvenIfBlocked) return;
    if (!Profile()) {
        // Nothing to show, so nothing will end this update: its block goes now.
        if (holdingForceReload_) ReleaseForceReloadBlock();
        return;
    }
    if (!isFirstUpdate) {
        if (balance >= Target()) {
            InstantUpdate();
        } else if (!countingUp_) {
            EventDispatcher::TriggerEvent(TriggerCoinAnim());
            updatingRoutine = StartRoutine(LerpBalance(kCountUpSeconds));
        }
        return;
    }
    if (!countingUp_) updatingRoutine = StartRoutine(LerpBalance(0));
    isFirstUpdate = false;
}

void BalanceManager::InstantUpdate() {
    // A running count-up would pull the display back toward its old start and count up again.
    if (countingUp_) {
        updatingRoutine.Stop();
        countingUp_ = false;
    }
    PlayCoinSound(AudioId::SFX_COIN_UP_LOOP, false);
    balance = Target();
    ReleaseForceReloadBlock();
}

void BalanceManager::ReleaseForceReloadBlock() {
    holdingForceReload_ = false;
    EventDispatcher::TriggerEvent(ToggleForceReloadDialogBlock(false));
}

Platform::Routine BalanceManager::LerpBalance(float duration) {
    countingUp_ = true;
    CountUpFlag flag{Platform::Weak<BalanceManager>(this), &countingUp_};
    PlayCoinSound(AudioId::SFX_COIN_UP_LOOP, false);
    PlayCoinSound(AudioId::SFX_COIN_UP_LOOP, true);
    double elapsed = 0;
    const int64_t start = balance;
    while (elapsed < duration) {
        // In 64 bits with a double fraction: single precision rounds balances above 2^24 chips.
        const double fraction = elapsed / duration;
        balance = SaturatingAdd(start, PartOfDistance(start, Target(), fraction));
        elapsed += Owner().DeltaTime();
        co_await Platform::Wait::NextFrame();
    }
    // Done before anything is posted: a listener's update must not stop this routine.
    countingUp_ = false;
    PlayCoinSound(AudioId::SFX_COIN_UP_LOOP, false);
    PlayCoinSound(AudioId::SFX_COIN_UP_END, true);
    balance = Target();
    EventDispatcher::TriggerEvent(BalanceIncreaseEvent(balance));
    ReleaseForceReloadBlock();
}

void BalanceManager::OnUserChanged(const Ostrel::Events::IEvent&) {
    isFirstUpdate = true;
    // The bank held the last player's credits; they are not this player's to show.
    hiddenBalance = 0;
    UpdateBalance(true);
}

void BalanceManager::OnBalanceUpdated(const Ostrel::Events::IEvent& event) {
    const auto* updated = dynamic_cast<const BalanceUpdatedEvent*>(&event);
    // Without a profile no update can run to its end and lift the block.
    if (!Profile()) return;
    holdingForceReload_ = true;
    EventDispatcher::TriggerEvent(ToggleForceReloadDialogBlock(true));
    UpdateBalance(updated && updated->forceUpdate);
}

void BalanceManager::OnPushBank(const Ostrel::Events::IEvent& event) {
    const auto* push = dynamic_cast<const PushKnownValueHiddenDisplayBank*>(&event);
    if (!push) return;
    // A bank below 0 would show more chips than the player has.
    hiddenBalance = std::max<int64_t>(0, SaturatingAdd(hiddenBalance, push->bankedCoins));
}

void BalanceManager::OnPopBank(const Ostrel::Events::IEvent& event) {
    const auto* pop = dynamic_cast<const PopKnownValueHiddenDisplayBank*>(&event);
    if (!pop) return;
    hiddenBalance = SaturatingSub(hiddenBalance, pop->releasedCoins);
    if (hiddenBalance < 0) hiddenBalance = 0;
    UpdateBalance(true);
}

void BalanceManager::OnBalanceBlock(const Ostrel::Events::IEvent& event) {
    const auto* block = dynamic_cast<const ToggleBalanceBlock*>(&event);
    if (!block) return;
    balanceUpdatesBlocked = block->blocked;
    if (!block->blocked) UpdateBalance(false);
    balanceUpdatesBlocked = block->stayLocked;
    // Updates are free but none ran (blocked and not staying locked): no update will lift a
    // block taken for a held one.
    if (!balanceUpdatesBlocked && holdingForceReload_ && !countingUp_) ReleaseForceReloadBlock();
}

} // namespace Morrowgate::KestroCasino
