#pragma once
// Applies the live socket's balance messages to the player profile, banking reward and purchase
// credits for the display. Lives on the application object's scene object. Main thread only:
// the socket hands its messages over through the framework root's queue.
#include <string>

#include "platform/engine/Component.h"
#include "server/socket/SocketIoManager.h"

namespace Morrowgate::KestroCasino {

class AccountBalanceHelper : public Platform::Component {
public:
    enum class BalanceAction { BankCredit, DelayedForcedUpdate, ForcedUpdate, Update };
    // What a message with this reason does to the display (exact comparison).
    static BalanceAction ActionFor(const std::string& reason);
    static constexpr double kPiggyBankBreakDelay = 2.0;

    void OnAccountBalanceUpdate(SocketIoManager* sender, const SocketIoManager::BalanceInfo& info);

protected:
    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    Platform::Routine DelayedTrigger();
    SocketIoManager* subscribed_ = nullptr;
};

} // namespace Morrowgate::KestroCasino
