/*
 * Builds the title dialog and the LOGIN_TO_FB dialog as object trees, and lists where the popup
 * manager places them. Each builder adds the dialog component to a full-screen root, then creates
 * the visible parts and stores pointers to them in the dialog's fields. Register and Entries use
 * the same name constants, which tie a popup entry to its builder. The title's buttons call
 * straight into its TitleDialog, which later decides which logo and which button set is seen.
 */
#include "ui/dialogs/TitleTemplates.h"

#include "app/AppleSignInPreserver.h"
#include "app/SIWA_Disabler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/AppleSignIn.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/LoginToFBDialog.h"
#include "ui/dialogs/TemplateParts.h"
#include "ui/dialogs/TitleDialog.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;
using Platform::GameObject;
using namespace Platform::UI;

namespace TitleTemplates {
namespace {

GameObject* BuildTitle(GameObject* parent) {
    GameObject* root = FullScreen(kTitle, parent);
    root->AddComponent<Image>()->SetSprite(Sprite::Create("title_background", 1920, 1080));
    // The helpers go on before the dialog, which finds them when it is created.
    root->AddComponent<SIWA_Disabler>();
    root->AddComponent<Platform::Sdk::AppleSignIn>();
    root->AddComponent<AppleSignInPreserver>();
    auto* dialog = root->AddComponent<TitleDialog>();

    // Both logos fill the same box, so switching between them does not shift the picture.
    // TitleDialog::ShowAnimatedLogo keeps one of them active at a time.
    GameObject* logo = Box("Logo", root, {0, 220}, {900, 420});
    logo->AddComponent<Image>()->SetSprite(Sprite::Create("title_logo", 900, 420));
    dialog->logo = logo;
    GameObject* animated = Box("LoadingLogo", root, {0, 220}, {900, 420});
    auto* skeleton = animated->AddComponent<SkeletonAnimation>();
    skeleton->skeletonData = SkeletonData::Create("title_logo_loading", {{"loop", 2.0f}});
    // Must name an animation listed in the skeleton data above.
    skeleton->startingAnimation = "loop";
    skeleton->startingLoop = true;
    dialog->loadingLogo = animated;

    // Both lines start empty and are filled by the dialog. The status line spans -155 to -85,
    // between the logo, which ends at 10, and the button row, which starts at -220.
    dialog->statusText = Label(root, "StatusText", "", {0, -120}, {1200, 70}, 40);
    dialog->copyrightText = Label(root, "CopyrightText", "", {0, -500}, {1200, 50}, 24);

    // The row reaches 600 to each side of its centre. The guest button covers -490 to -30 and the
    // connect button 30 to 490, which leaves a gap of 60.
    GameObject* buttons = Box("LoginButtons", root, {0, -300}, {1200, 160});
    // The listeners hold a plain pointer to the dialog. It sits on the root above these buttons,
    // so it belongs to the same object tree.
    MakeButton(buttons, "GuestButton", "PLAY AS GUEST", {-260, 0}, {460, 130})
        ->AddListener([dialog] { dialog->OnGuestButtonClicked(); });
    MakeButton(buttons, "FacebookButton", "CONNECT", {260, 0}, {460, 130})
        ->AddListener([dialog] { dialog->OnFacebookButtonClicked(); });
    dialog->nonSIWA_Buttons = buttons;

    // Takes the same place as the plain row, so only one of the two may show. Three buttons need
    // narrower ones: at 360 wide they cover -580 to -220, -180 to 180 and 220 to 580, with gaps of
    // 40.
    GameObject* apple = Box("AppleLoginButtons", root, {0, -300}, {1200, 160});
    MakeButton(apple, "GuestButton", "PLAY AS GUEST", {-400, 0}, {360, 130})
        ->AddListener([dialog] { dialog->OnGuestButtonClicked(); });
    MakeButton(apple, "FacebookButton", "CONNECT", {0, 0}, {360, 130})
        ->AddListener([dialog] { dialog->OnFacebookButtonClicked(); });
    MakeButton(apple, "AppleButton", "SIGN IN WITH APPLE", {400, 0}, {360, 130})
        ->AddListener([dialog] { dialog->OnAppleButtonClicked(); });
    // TitleDialog::SetButtonsShown reads this state. While the Apple set is inactive, the plain
    // set is the one it shows and hides.
    apple->SetActive(false);
    dialog->SIWA_Buttons = apple;
    return root;
}

GameObject* BuildLoginToFB(GameObject* parent) {
    GameObject* root = FullScreen(kLoginToFB, parent);
    auto* dialog = root->AddComponent<LoginToFBDialog>();
    GameObject* panel = Panel(root, "dialog_panel");
    Label(panel, "Title", "Connect", {0, 230}, {800, 80}, 52);
    Label(panel, "Body", "Connect to keep your progress on every device.", {0, 30}, {860, 300});
    // No listener is added here, unlike the title's buttons: the button is handed to the dialog
    // through its list, at index 0.
    dialog->actionButtons = {MakeButton(panel, "ConnectButton", "CONNECT", {0, -220})};
    return root;
}

} // namespace

void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kTitle, BuildTitle);
    engine.RegisterTemplate(kLoginToFB, BuildLoginToFB);
}

// The title goes on the background layer and the connect dialog on the foreground layer, which
// lets the second appear over the first.
std::vector<PopupListEditor> Entries() {
    return {
        {DialogName::TITLE, kTitle, DialogPlacementLayer::BACKGROUND, {}},
        {DialogName::LOGIN_TO_FB, kLoginToFB, DialogPlacementLayer::FOREGROUND, {}},
    };
}

} // namespace TitleTemplates
