/*
 * Button 0 asks the application object to open the store page, other buttons are ignored, and a
 * missing application object is logged.
 */
#include "ui/dialogs/ForcedUpdateDialog.h"

#include "app/App.h"
#include "platform/log/Log.h"

void ForcedUpdateDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex != static_cast<int>(ActionButtons::Update)) return;
    if (auto* app = Morrowgate::KestroCasino::App::Instance())
        app->OpenAppInStore();
    else
        Platform::Log::Error("ForcedUpdateDialog - no application object to open the store page");
}
