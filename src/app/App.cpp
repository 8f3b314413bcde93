#include "app/App.h"

namespace Morrowgate::KestroCasino {

App* App::Instance() { return dynamic_cast<App*>(SessionLink::Current()); }

SocketIoManager* App::SocketIo() const {
    auto* helper = connectionHelper();
    return helper ? helper->SocketIo() : nullptr;
}

void App::DisconnectWithoutTriggeringEvent() {
    if (auto* helper = connectionHelper()) helper->DisconnectWithoutTriggeringEvent();
}

} // namespace Morrowgate::KestroCasino
