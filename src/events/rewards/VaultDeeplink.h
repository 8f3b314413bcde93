#pragma once
// VAULT_DEEPLINK: a link asks for the vault dialog.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class VaultDeeplink : public Ostrel::Events::BaseEvent {
public:
    VaultDeeplink() : BaseEvent(CasinoEventType::VAULT_DEEPLINK) {}
};

} // namespace Morrowgate::KestroCasino
