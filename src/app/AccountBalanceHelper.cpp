#include "app/AccountBalanceHelper.h"

#include <array>
#include <string_view>

#include "app/App.h"
#include "events/app/BalanceUpdatedEvent.h"
#include "events/app/PushKnownValueHiddenDisplayBank.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Events::EventDispatcher;

// Credits that a feature shows with its own animation or popup before the display may count up.
constexpr std::array<std::string_view, 6> kBankedReasons{"levelupbonus", "daily_spin_amount", "videoreward",
                                                         "purchase",     "campaign",          "secondary_coin_bonus"};

} // namespace

AccountBalanceHelper::BalanceAction AccountBalanceHelper::ActionFor(const std::string& reason) {
    for (auto banked : kBankedReasons)
        if (reason == banked) return BalanceAction::BankCredit;
    if (reason == "piggyBankBreak") return BalanceAction::DelayedForcedUpdate;
    if (reason == "balance_change_bet") return BalanceAction::ForcedUpdate;
    return BalanceAction::Update;
}

void AccountBalanceHelper::OnSceneStart() {
    App* app = App::Instance();
    subscribed_ = app ? app->SocketIo() : nullptr;
    if (subscribed_) subscribed_->OnAccountBalance.Add({this, &AccountBalanceHelper::OnAccountBalanceUpdate});
    else Ostrel::Logging::OstrelLogger::Warning("AccountBalanceHelper - no live socket to hear balance messages from");
}

void AccountBalanceHelper::OnDestroyed() {
    // The socket client lives as long as the supervisor; after quit it is gone with it.
    App* app = App::Instance();
    if (subscribed_ && app && app->SocketIo() == subscribed_)
        subscribed_->OnAccountBalance.Remove({this, &AccountBalanceHelper::OnAccountBalanceUpdate});
    subscribed_ = nullptr;
}

void AccountBalanceHelper::OnAccountBalanceUpdate(SocketIoManager*, const SocketIoManager::BalanceInfo& info) {
    App* app = App::Instance();
    if (!app || !app->UserInfo()) {
        Ostrel::Logging::OstrelLogger::Warning("AccountBalanceHelper - a balance message while nobody is signed in is not applied");
        return;
    }
    // A member the message leaves out keeps the profile's value: a push without levels is no
    // fall to level 0 (and the next one no level rise).
    App::UserInfoRecord profile = app->UserInfo()->Clone();
    profile.Coins = info.Coins.value_or(profile.Coins);
    profile.XpLevel = info.XpLevel.value_or(profile.XpLevel);
    profile.XpLevelStart = info.XpLevelStart.value_or(profile.XpLevelStart);
    profile.XpLevelEnd = info.XpLevelEnd.value_or(profile.XpLevelEnd);
    profile.Xp = info.Xp.value_or(profile.Xp);
    profile.LoyaltyPoints = info.LoyaltyPoints.value_or(profile.LoyaltyPoints);
    app->SetUserInfo(std::move(profile));

    switch (ActionFor(info.Deltas.reason)) {
    case BalanceAction::BankCredit: EventDispatcher::TriggerEvent(PushKnownValueHiddenDisplayBank(info.Deltas.coins)); break;
    case BalanceAction::DelayedForcedUpdate: StartRoutine(DelayedTrigger()); break;
    case BalanceAction::ForcedUpdate: EventDispatcher::TriggerEvent(BalanceUpdatedEvent(true)); break;
    case BalanceAction::Update: EventDispatcher::TriggerEvent(BalanceUpdatedEvent(false)); break;
    }
}

Platform::Routine AccountBalanceHelper::DelayedTrigger() {
    // The vault's breaking animation plays first.
    co_await Platform::Wait::Seconds(kPiggyBankBreakDelay);
    EventDispatcher::TriggerEvent(BalanceUpdatedEvent(true));
}

} // namespace Morrowgate::KestroCasino
