#pragma once
// The daily bonus as the lobby reaches it. Its flow ends, whether or not a bonus was shown, in
// LobbyManager::AllowDeeplinkProcessing and DAILY_SPIN_COMPLETE. Until a daily bonus registers,
// the lobby runs its own stand-in, which offers nothing and ends the flow at once (logged).
// Main thread only.
#include "platform/engine/Routine.h"
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class DailySpinManagerLink : public CurrentLink<DailySpinManagerLink> {
public:
    // Started on the lobby controller's object.
    virtual Platform::Routine AttemptToShowDailySpinDialog() = 0;
};

} // namespace Morrowgate::KestroCasino
