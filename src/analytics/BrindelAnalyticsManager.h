#pragma once
// The game's analytics facade as the live connection sees it: the socket connection report.
// The facade itself is built with its own issue. Main thread only.
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino::Analytics {

class BrindelAnalyticsManager : public Morrowgate::KestroCasino::ConnectionAnalyticsLink {
public:
    static BrindelAnalyticsManager* Instance() { return dynamic_cast<BrindelAnalyticsManager*>(ConnectionAnalyticsLink::Current()); }

    // "socket_connection" with "socket_reconnect" or "socket_disconnect" and the seconds.
    void DispatchSocketConnectionEvent(bool reconnected, float seconds) override = 0;
};

} // namespace Morrowgate::KestroCasino::Analytics
