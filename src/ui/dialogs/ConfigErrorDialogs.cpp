#include "ui/dialogs/ConfigErrorDialogs.h"

#include <exception>
#include <memory>

#include "framework/logging/OstrelLogger.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

using namespace Morrowgate::KestroCasino;

void ConfigErrorDialogs::OpenConfigurationError(const std::string& title, const std::string& body) {
    auto* popups = PopupManager::Instance();
    if (!popups) {
        Ostrel::Logging::OstrelLogger::Warning("{0}: no popup manager", title);
        return;
    }
    auto data = std::make_shared<ErrorGenericDialogData>(body);
    data->Title = title;
    // While another error dialog is open this request gets nothing, so several failing groups
    // show the first dialog only.
    // A dialog that cannot be made must not stop the configuration build that asked for it.
    try {
        popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = data, .onClose = {}, .skipAnim = false, .addToQueue = false});
    } catch (const std::exception& error) {
        Ostrel::Logging::OstrelLogger::Exception(error);
    }
}
