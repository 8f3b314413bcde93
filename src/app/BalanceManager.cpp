#include "app/BalanceManager.h"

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

void BalanceManager::OnDestroyed() {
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
    if (const auto* profile = Profile()) lastTarget_ = profile->Coins - hiddenBalance;
    return lastTarget_;
}

void BalanceManager::UpdateBalance(bool allowEvenIfBlocked) {
    if (balanceUpdatesBlocked && !allowEvenIfBlocked) return;
    if (!Profile()) return;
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
    PlayCoinSound(AudioId::SFX_COIN_UP_LOOP, false);
    balance = Target();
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
        balance = start + static_cast<int64_t>(static_cast<double>(Target() - start) * fraction);
        elapsed += Owner().DeltaTime();
        co_await Platform::Wait::NextFrame();
    }
    PlayCoinSound(AudioId::SFX_COIN_UP_LOOP, false);
    PlayCoinSound(AudioId::SFX_COIN_UP_END, true);
    balance = Target();
    EventDispatcher::TriggerEvent(BalanceIncreaseEvent(balance));
    countingUp_ = false;
    EventDispatcher::TriggerEvent(ToggleForceReloadDialogBlock(false));
}

void BalanceManager::OnUserChanged(const Ostrel::Events::IEvent&) {
    isFirstUpdate = true;
    // The bank held the last player's credits; they are not this player's to show.
    hiddenBalance = 0;
    UpdateBalance(true);
}

void BalanceManager::OnBalanceUpdated(const Ostrel::Events::IEvent& event) {
    const auto* updated = dynamic_cast<const BalanceUpdatedEvent*>(&event);
    EventDispatcher::TriggerEvent(ToggleForceReloadDialogBlock(true));
    UpdateBalance(updated && updated->forceUpdate);
}

void BalanceManager::OnPushBank(const Ostrel::Events::IEvent& event) {
    if (const auto* push = dynamic_cast<const PushKnownValueHiddenDisplayBank*>(&event)) hiddenBalance += push->bankedCoins;
}

void BalanceManager::OnPopBank(const Ostrel::Events::IEvent& event) {
    const auto* pop = dynamic_cast<const PopKnownValueHiddenDisplayBank*>(&event);
    if (!pop) return;
    hiddenBalance -= pop->releasedCoins;
    if (hiddenBalance < 0) hiddenBalance = 0;
    UpdateBalance(true);
}

void BalanceManager::OnBalanceBlock(const Ostrel::Events::IEvent& event) {
    const auto* block = dynamic_cast<const ToggleBalanceBlock*>(&event);
    if (!block) return;
    balanceUpdatesBlocked = block->blocked;
    if (!block->blocked) UpdateBalance(false);
    balanceUpdatesBlocked = block->stayLocked;
}

} // namespace Morrowgate::KestroCasino
