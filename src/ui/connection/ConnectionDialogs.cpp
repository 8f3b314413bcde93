/*
 * Turns the supervisor's requests into popup manager calls by dialog name. It holds no state of
 * its own, so whether a dialog is open is asked of the manager each time.
 */
#include "ui/connection/ConnectionDialogs.h"

#include "platform/log/Log.h"
#include "ui/dialogs/PopupManager.h"

using namespace Morrowgate::KestroCasino;

namespace {

// Logs a missing manager, because an open request is then lost; the query and the close skip this
// log, having nothing to do without a manager.
PopupManager* Popups(const char* purpose) {
    auto* popups = PopupManager::Instance();
    if (!popups) Platform::Log::Error(std::string("ConnectionDialogs: no popup manager to ") + purpose);
    return popups;
}

} // namespace

bool ConnectionDialogs::IsLostConnectionDialogOpen() {
    auto* popups = PopupManager::Instance();
    return popups && popups->GetActiveDialog(DialogName::LOST_CONNECTION);
}

void ConnectionDialogs::OpenLostConnectionDialog() {
    if (auto* popups = Popups("open LOST_CONNECTION")) popups->CreatePopup(DialogName::LOST_CONNECTION);
}

void ConnectionDialogs::CloseLostConnectionDialogs() {
    if (auto* popups = PopupManager::Instance()) popups->CloseActiveDialogsByName(DialogName::LOST_CONNECTION, false);
}

void ConnectionDialogs::OpenSessionEndedDialog() {
    if (auto* popups = Popups("open SESSION_ENDED")) popups->CreatePopup(DialogName::SESSION_ENDED);
}
