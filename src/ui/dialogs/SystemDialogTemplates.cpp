/*
 * Creates the system dialogs' object trees in code, in place of authored scene assets. A builder
 * runs when the engine instantiates its template: it makes the root, adds the dialog component and
 * hands it the texts, images and buttons it works with. Register must run before a template is
 * instantiated by name. Entries lists the dialogs the popup manager can open by name; the scrims
 * and the loading screen have templates but no entry, because the scene setup uses them directly.
 */
#include "ui/dialogs/SystemDialogTemplates.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/CTAGenericDialog.h"
#include "ui/dialogs/ErrorDialogController.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/ForcedUpdateDialog.h"
#include "ui/dialogs/InputBlockerDialog.h"
#include "ui/dialogs/LoadingScreenDialog.h"
#include "ui/dialogs/RegionBlockDialog.h"
#include "ui/dialogs/SignInDialogTemplates.h"
#include "ui/dialogs/SwrveGenericDialog.h"
#include "ui/dialogs/SwrveScrim.h"
#include "ui/dialogs/TemplateParts.h"

using namespace Morrowgate::KestroCasino;
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;
using namespace Morrowgate::KestroCasino::TemplateParts;

namespace SystemDialogTemplates {
namespace {

// Title and body texts on a panel, for the dialogs that show both.
template <class Dialog>
void TitleAndBody(Dialog* dialog, GameObject* panel, const std::string& title, const std::string& body) {
    // Works for a dialog class that has titleText and bodyText members. Dialogs with fixed texts
    // call Label themselves and keep no pointers.
    dialog->titleText = Label(panel, "Title", title, {0, 230}, {800, 80}, 52);
    dialog->bodyText = Label(panel, "Body", body, {0, 30}, {860, 300});
}

GameObject* BuildErrorGeneric(GameObject* parent) {
    GameObject* root = FullScreen(kErrorGeneric, parent);
    auto* dialog = root->AddComponent<ErrorGenericDialog>();
    GameObject* panel = Panel(root, "dialog_panel");
    // Both texts start blank because they come from the dialog's data, not from the template.
    TitleAndBody(dialog, panel, "", "");
    dialog->actionButtons = {MakeButton(panel, "OkButton", "OK", {0, -220})};
    return root;
}

GameObject* BuildErrorController(GameObject* parent) {
    GameObject* root = FullScreen(kErrorController, parent);
    auto* dialog = root->AddComponent<ErrorDialogController>();
    GameObject* panel = Panel(root, "dialog_panel");
    dialog->errorText = Label(panel, "Message", "", {0, 40}, {860, 360});
    Button* lobby = MakeButton(panel, "LobbyButton", "LOBBY", {0, -220});
    // This button calls the dialog through its own listener and is not put in actionButtons. The
    // captured pointer is to a component in the same tree as the button.
    lobby->AddListener([dialog] { dialog->OnLobbyButtonPress(); });
    return root;
}

GameObject* BuildInputBlocker(GameObject* parent) {
    GameObject* root = FullScreen(kInputBlocker, parent);
    auto* dialog = root->AddComponent<InputBlockerDialog>();
    GameObject* spinner = Box("Spinner", root, {0, 0}, {160, 160});
    spinner->AddComponent<Image>()->SetSprite(Sprite::Create("busy_spinner", 160, 160));
    // Hidden at first, so a blocker shows no busy sign until the spinner is activated through the
    // pointer stored below.
    spinner->SetActive(false);
    dialog->spinner = spinner;
    return root;
}

GameObject* BuildLoadingScreen(GameObject* parent) {
    GameObject* root = FullScreen(kLoadingScreen, parent);
    auto* dialog = root->AddComponent<LoadingScreenDialog>();
    root->AddComponent<Image>()->SetSprite(Sprite::Create("loading_background", 1920, 1080));
    auto* intro = FullScreen("Intro", root)->AddComponent<SkeletonAnimation>();
    // The animation is listed with its length in seconds, and startingAnimation must use the same
    // name, "intro", to find it.
    intro->skeletonData = SkeletonData::Create("loading_screen", {{"intro", kLoadingIntroSeconds}});
    intro->startingAnimation = "intro";
    // The intro plays once; looping would leave it without an end.
    intro->startingLoop = false;
    dialog->introAnimation = intro;
    return root;
}

GameObject* BuildForcedUpdate(GameObject* parent) {
    GameObject* root = FullScreen(kForcedUpdate, parent);
    auto* dialog = root->AddComponent<ForcedUpdateDialog>();
    GameObject* panel = Panel(root, "dialog_panel");
    Label(panel, "Title", "Update Required", {0, 230}, {800, 80}, 52);
    Label(panel, "Body", "A new version of the game is available.\nPlease update to keep playing.", {0, 30}, {860, 300});
    // The update button is the one button made here, at index 0; no close button is added.
    dialog->actionButtons = {MakeButton(panel, "UpdateButton", "UPDATE", {0, -220})};
    return root;
}

GameObject* BuildRegionBlock(GameObject* parent) {
    GameObject* root = FullScreen(kRegionBlock, parent);
    // The component pointer is not kept, since neither text changes after the build.
    root->AddComponent<RegionBlockDialog>();
    GameObject* panel = Panel(root, "dialog_panel");
    Label(panel, "Title", "Not Available", {0, 230}, {800, 80}, 52);
    Label(panel, "Body", "We're sorry.\nThis game is not available in your region.", {0, 30}, {860, 300});
    return root;
}

GameObject* BuildCtaGeneric(GameObject* parent) {
    GameObject* root = FullScreen(kCtaGeneric, parent);
    auto* dialog = root->AddComponent<CTAGenericDialog>();
    GameObject* background = Box("Background", root, {0, 0}, {1200, 800});
    dialog->backgroundImage = background->AddComponent<Image>();
    // The label is blank because the dialog's data can bring a picture for the button.
    Button* action = MakeButton(background, "ActionButton", "", {0, -300}, {420, 130});
    // Takes the image from the button's own object, so this relies on MakeButton having put one
    // there.
    dialog->buttonImage = action->Object().GetComponent<Image>();
    dialog->actionButtons = {action};
    return root;
}

GameObject* BuildMarketingGeneric(GameObject* parent) {
    GameObject* root = FullScreen(kMarketingGeneric, parent);
    auto* dialog = root->AddComponent<SwrveGenericDialog>();
    GameObject* panel = Panel(root, "marketing_panel");
    // Placeholders: SwrveGenericDialog::Init writes the real title and body from the data.
    TitleAndBody(dialog, panel, "", "");
    dialog->actionButtons = {MakeButton(panel, "OkButton", "OK", {0, -220})};
    return root;
}

// The component sits on the root and just the child scrim is switched. Hiding the root instead
// would deactivate the listening object along with the picture.
GameObject* BuildSwrveScrim(GameObject* parent) {
    GameObject* root = FullScreen(kSwrveScrim, parent);
    auto* component = root->AddComponent<SwrveScrim>();
    GameObject* scrim = Scrim(root);
    // Starts hidden and waits for the first SWRVE_SCRIM_UPDATE that asks for it.
    scrim->SetActive(false);
    component->scrim = scrim;
    return root;
}

} // namespace

void Register(Platform::Engine& engine) {
    // The scene setup passes this template's name to the popup manager as its scrimTemplate.
    engine.RegisterTemplate(kScrim, [](GameObject* parent) { return Scrim(parent); });
    engine.RegisterTemplate(kErrorGeneric, BuildErrorGeneric);
    engine.RegisterTemplate(kErrorController, BuildErrorController);
    engine.RegisterTemplate(kInputBlocker, BuildInputBlocker);
    engine.RegisterTemplate(kLoadingScreen, BuildLoadingScreen);
    engine.RegisterTemplate(kForcedUpdate, BuildForcedUpdate);
    engine.RegisterTemplate(kRegionBlock, BuildRegionBlock);
    engine.RegisterTemplate(kCtaGeneric, BuildCtaGeneric);
    engine.RegisterTemplate(kMarketingGeneric, BuildMarketingGeneric);
    engine.RegisterTemplate(kSwrveScrim, BuildSwrveScrim);
    // Registers the sign-in templates too, so one call covers the templates that Entries names.
    SignInDialogTemplates::Register(engine);
}

// Returns eight entries: the six below and two from sign-in. The layer decides what covers what:
// the input blocker uses the highest one, so it lies over dialogs in the foreground, while the two
// marketing dialogs share the middle layer with the marketing scrim. A new dialog needs both a
// template in Register and a row here to be opened by name.
std::vector<PopupListEditor> Entries() {
    std::vector<PopupListEditor> entries{
        {DialogName::ERROR_GENERIC, kErrorGeneric, DialogPlacementLayer::FOREGROUND, {}},
        {DialogName::INPUT_BLOCKER, kInputBlocker, DialogPlacementLayer::TOPBAR_FOREGROUND, {}},
        {DialogName::MARKETING_GENERIC, kMarketingGeneric, DialogPlacementLayer::MIDDLE, {}},
        {DialogName::FORCED_UPDATE, kForcedUpdate, DialogPlacementLayer::FOREGROUND, {}},
        {DialogName::REGION_BLOCK, kRegionBlock, DialogPlacementLayer::FOREGROUND, {}},
        {DialogName::CTA_GENERIC, kCtaGeneric, DialogPlacementLayer::MIDDLE, {}},
    };
    // Sign-in entries come last, so they would win if a name were listed twice. The list is a
    // temporary that lives until the loop ends, which makes moving out of it fine.
    for (auto& entry : SignInDialogTemplates::Entries()) entries.push_back(std::move(entry));
    return entries;
}

} // namespace SystemDialogTemplates
