/*
 * Dresses the dialog during Init: the base set-up runs first, then the data's two sprites and a
 * black scrim are applied, each skipped if its image is absent.
 */
#include "ui/dialogs/CTAGenericDialog.h"

#include "framework/exceptions/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/dialogs/SystemDialogData.h"

void CTAGenericDialog::Init() {
    KBDialog::Init();
    // Null both when no data was given and when it is of another class, so either case throws.
    auto* data = GetDialogData<CTAGenericDialogData>();
    if (!data)
        throw Ostrel::Exceptions::InvalidOperationException(Object().Name() +
                                                            ".Init() - CTA_GENERIC needs CTAGenericDialogData");
    if (backgroundImage) backgroundImage->SetSprite(data->BGImage);
    if (buttonImage) buttonImage->SetSprite(data->ButtonImage);
    if (auto* scrim = GetScrim())
        if (auto* image = scrim->GetComponent<Platform::UI::Image>()) image->color = Platform::UI::Color::Black();
}

void CTAGenericDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex == static_cast<int>(ActionButtons::Action)) Close(false);
}
