#pragma once
// Applies the live socket's balance messages to the player profile, banking reward and purchase
// credits for the display. Lives on the application object's scene object. Main thread only.
#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class AccountBalanceHelper : public Platform::Component {};

} // namespace Morrowgate::KestroCasino
