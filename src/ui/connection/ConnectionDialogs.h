#pragma once
// The connection supervisor's dialogs, opened and closed through the popup manager. A lobby
// scene component; while it lives the supervisor reaches the dialogs through it. Main thread.
#include "platform/engine/Component.h"
#include "server/connection/SupervisorLinks.h"

class ConnectionDialogs : public Platform::Component, public Morrowgate::KestroCasino::ConnectionDialogsLink {
public:
    bool IsLostConnectionDialogOpen() override;
    void OpenLostConnectionDialog() override;
    // Animated.
    void CloseLostConnectionDialogs() override;
    void OpenSessionEndedDialog() override;
};
