#pragma once
// The application object as the live connection sees it: the session hash, the connection
// supervisor and the socket it owns. The object itself (creation, sign-in, configuration) is
// built with its own issue; until then a subclass supplies the two abstract members.
// Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "server/connection/ConnectionHelper.h"
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class App : public Platform::Component, public SessionLink {
public:
    // The live application object, or null.
    static App* Instance();
    static bool IsInitialized() { return Instance() != nullptr; }

    // The session hash from sign-in; "" before it.
    std::string AuthHash() const override = 0;
    virtual ConnectionHelper* connectionHelper() const = 0;

    // The supervisor's socket client; null without one.
    SocketIoManager* SocketIo() const;
    void DisconnectWithoutTriggeringEvent();
};

} // namespace Morrowgate::KestroCasino
