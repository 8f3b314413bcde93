#include "ui/dialogs/ForcedUpdateDialog.h"

#include "ui/dialogs/AppStorePage.h"

void ForcedUpdateDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex == static_cast<int>(ActionButtons::Update)) AppStorePage::Open();
}
