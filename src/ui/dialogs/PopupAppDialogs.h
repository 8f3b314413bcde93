#pragma once
// The popup manager's dialogs as the application object asks for them (input blocker,
// forced update, session expired). Sits on the popup manager's object. Main thread only.
#include "app/AppLinks.h"
#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class PopupAppDialogs : public Platform::Component, public AppDialogsLink {
public:
    void OpenForcedUpdateDialog() override;
    Platform::GameObject* OpenInputBlocker(bool showBusyIndicator) override;
    void CloseWithoutAnimation(Platform::GameObject* dialog) override;
    bool IsDialogOpen(std::string_view dialogName) const override;
    Platform::GameObject* QueueErrorDialog(const std::string& title, const std::string& body,
                                           CloseAction onClose) override;
    Platform::GameObject* OpenErrorDialog(const std::string& title, const std::string& body, bool skipAnim,
                                          CloseAction onClose) override;
    Platform::GameObject* OpenTermsDialog(const TermsTexts& texts, bool isUpdate, CloseAction onClose) override;
    Platform::GameObject* OpenMarketingConsentDialog(CloseAction onClose) override;
    Platform::GameObject* OpenRegionBlockDialog() override;
};

} // namespace Morrowgate::KestroCasino
