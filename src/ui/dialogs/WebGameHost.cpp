/*
 * Keeps one process-wide pointer to the registered host and hands it out, with a single warning
 * when it is asked for while none is set.
 */
#include "ui/dialogs/WebGameHost.h"

#include "framework/logging/OstrelLogger.h"

namespace Morrowgate::KestroCasino {
namespace {
WebGameHost* registered = nullptr;
bool toldMissing = false;
} // namespace

WebGameHost* WebGameHost::Instance() {
    if (!registered && !toldMissing) {
        toldMissing = true;
        Ostrel::Logging::OstrelLogger::Warning("WebGameHost - no web game host registered; no game page can exist");
    }
    return registered;
}

void WebGameHost::Register(WebGameHost* host) {
    registered = host;
    // Registering null re-arms the warning, so the next Instance() call logs again.
    if (!host) toldMissing = false;
}

} // namespace Morrowgate::KestroCasino
