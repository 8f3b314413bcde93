/*
 * Turns the application object's requests into popup manager calls by choosing the dialog name and
 * packing texts, flags and the close action. The manager is looked up at each request, and an
 * opening request without one is logged and dropped. Opening calls that return an object also give
 * null when a dialog of that name is already open, and the new close action is then not attached
 * to anything.
 */
#include "ui/dialogs/PopupAppDialogs.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "ui/dialogs/BaseDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace Morrowgate::KestroCasino {
namespace {

PopupManager* Popups() {
    auto* popups = PopupManager::Instance();
    if (!popups) Platform::Log::Error("PopupAppDialogs - no popup manager in this scene");
    return popups;
}

std::shared_ptr<ErrorGenericDialogData> ErrorData(const std::string& title, const std::string& body) {
    auto data = std::make_shared<ErrorGenericDialogData>(body);
    data->Title = title;
    return data;
}

} // namespace

void PopupAppDialogs::OpenForcedUpdateDialog() {
    if (auto* popups = Popups()) popups->CreatePopup(DialogName::FORCED_UPDATE);
}

Platform::GameObject* PopupAppDialogs::OpenInputBlocker(bool showBusyIndicator) {
    auto* popups = Popups();
    if (!popups) return nullptr;
    // While a blocker is open, a second request returns null, so that caller holds nothing to
    // close.
    return popups->CreatePopup(DialogName::INPUT_BLOCKER,
                               {.data = std::make_shared<InputBlockerDialogData>(showBusyIndicator, false)});
}

void PopupAppDialogs::CloseWithoutAnimation(Platform::GameObject* dialog) {
    // Lets a caller pass a pointer it never received, or a dialog already on its way out, without
    // effect.
    if (!dialog || dialog->IsDestroying()) return;
    if (auto* base = dialog->GetComponent<BaseDialog>()) base->Close(true);
}

bool PopupAppDialogs::IsDialogOpen(std::string_view dialogName) const {
    auto name = DialogNameFromString(dialogName);
    // Asks the manager directly rather than through Popups, so a mere question does not log an
    // error. Unknown text and a missing manager both count as not open.
    auto* popups = PopupManager::Instance();
    return name && popups && popups->GetActiveDialog(*name) != nullptr;
}

Platform::GameObject* PopupAppDialogs::QueueErrorDialog(const std::string& title, const std::string& body,
                                                        CloseAction onClose) {
    auto* popups = Popups();
    if (!popups) return nullptr;
    // The returned copy is already filled in but inactive, and waits until the queue is played.
    return popups->CreateQueuedPopup(DialogName::ERROR_GENERIC, ErrorData(title, body), std::move(onClose));
}

Platform::GameObject* PopupAppDialogs::OpenErrorDialog(const std::string& title, const std::string& body, bool skipAnim,
                                                       CloseAction onClose) {
    auto* popups = Popups();
    if (!popups) return nullptr;
    // While the queue is playing, this request is queued too, and skipAnim is then lost because
    // the queue opens its dialogs with the animation.
    return popups->CreatePopup(DialogName::ERROR_GENERIC,
                               {.data = ErrorData(title, body), .onClose = std::move(onClose), .skipAnim = skipAnim});
}

Platform::GameObject* PopupAppDialogs::OpenTermsDialog(const TermsTexts& texts, bool isUpdate, CloseAction onClose) {
    auto* popups = Popups();
    if (!popups) return nullptr;
    auto data = std::make_shared<TosPPDialogData>(texts.Title, texts.ConfirmTitle, texts.ConfirmMessage,
                                                  texts.MainMessage, isUpdate);
    // Opens without animation, unless a playing queue takes it in.
    return popups->CreatePopup(DialogName::TOS_PP, {.data = data, .onClose = std::move(onClose), .skipAnim = true});
}

Platform::GameObject* PopupAppDialogs::OpenMarketingConsentDialog(CloseAction onClose) {
    auto* popups = Popups();
    if (!popups) return nullptr;
    return popups->CreatePopup(DialogName::GDPR_MARKETING_OPT_IN, {.onClose = std::move(onClose)});
}

Platform::GameObject* PopupAppDialogs::OpenRegionBlockDialog() {
    auto* popups = Popups();
    return popups ? popups->CreatePopup(DialogName::REGION_BLOCK) : nullptr;
}

} // namespace Morrowgate::KestroCasino
