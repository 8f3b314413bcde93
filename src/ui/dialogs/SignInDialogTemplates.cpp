/*
 * Builds the two sign-in dialogs from code and says where the popup manager should put them. A
 * builder makes a full-screen root, adds the dialog component, then creates the panel's parts and
 * stores in the component the ones it needs to reach later. Register gives the engine the
 * builders, and Entries ties dialog names to the same template names, so the two have to change
 * together.
 */
#include "ui/dialogs/SignInDialogTemplates.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/GDPRMarketingDialog.h"
#include "ui/dialogs/TemplateParts.h"
#include "ui/dialogs/TosPpDialogController.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;
using Platform::GameObject;
using namespace Platform::UI;

namespace SignInDialogTemplates {
namespace {

GameObject* BuildTosPp(GameObject* parent) {
    GameObject* root = FullScreen(kTosPp, parent);
    auto* dialog = root->AddComponent<TosPpDialogController>();
    GameObject* panel = Panel(root, "dialog_panel");
    // Both titles take the same place on the panel, so just one may be active at a time; the
    // update title starts hidden.
    dialog->regularTitle = &Label(panel, "Title", "Terms of Service & Privacy Policy", {0, 250}, {860, 70}, 48)->Object();
    dialog->updateTitle = &Label(panel, "UpdateTitle", "Our Terms Have Been Updated", {0, 250}, {860, 70}, 48)->Object();
    dialog->updateTitle->SetActive(false);
    dialog->mainMessage = Label(panel, "MainMessage", "", {0, 60}, {880, 260});
    // Order matters: a dialog's click handler is told an index, here 0 for accept, 1 for terms and
    // 2 for privacy.
    dialog->actionButtons = {MakeButton(panel, "AcceptButton", "ACCEPT", {0, -230}),
                             MakeButton(panel, "TosButton", "TERMS", {-300, -110}, {260, 80}),
                             MakeButton(panel, "PpButton", "PRIVACY", {300, -110}, {260, 80})};
    dialog->closeButton = MakeButton(panel, "CloseButton", "X", {460, 280}, {80, 80});
    return root;
}

GameObject* BuildGdprMarketing(GameObject* parent) {
    GameObject* root = FullScreen(kGdprMarketing, parent);
    auto* dialog = root->AddComponent<GDPRMarketingDialog>();
    GameObject* panel = Panel(root, "dialog_panel");
    // Title and body are fixed texts, so the dialog keeps no pointer to them.
    Label(panel, "Title", "Stay in the Loop", {0, 250}, {860, 70}, 48);
    Label(panel, "Body", "May we send you e-mails about free coins, offers and news?\nYou can change this at any time.",
          {0, 60}, {880, 260});
    // Index 0 allows and index 1 denies; swapping them would swap the answers.
    dialog->actionButtons = {MakeButton(panel, "AllowButton", "YES, PLEASE", {-220, -230}),
                             MakeButton(panel, "DenyButton", "NO, THANKS", {220, -230})};
    dialog->closeButton = MakeButton(panel, "CloseButton", "X", {460, 280}, {80, 80});
    return root;
}

} // namespace

void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kTosPp, BuildTosPp);
    engine.RegisterTemplate(kGdprMarketing, BuildGdprMarketing);
}

std::vector<PopupListEditor> Entries() {
    return {
        {DialogName::TOS_PP, kTosPp, DialogPlacementLayer::FOREGROUND, {}},
        {DialogName::GDPR_MARKETING_OPT_IN, kGdprMarketing, DialogPlacementLayer::FOREGROUND, {}},
    };
}

} // namespace SignInDialogTemplates
