/*
 * Builds the settings dialog and the lobby's settings button as object trees in code, and
 * registers the builders with the engine under their template names. Register has to run before
 * either name is instantiated, which BuildWidget does for the button. Each builder stores the
 * parts it makes in the fields of the dialog or widget component, which works with them from then
 * on. Sound, log-in, log-out and rate buttons get their listeners here, while the remaining action
 * buttons are handed to the dialog as a list indexed by ActionButtons.
 */
#include "ui/settings/SettingsTemplates.h"

#include <string>

#include "app/CacheClear.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/HelpCentre.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/TemplateParts.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsWidget.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;

namespace SettingsTemplates {
namespace {

// The grid below steps 300 across and 110 down, so buttons of 280 by 90 leave a gap of 20 both
// ways. A larger size needs new positions as well.
constexpr Vec2 kButtonSize{280, 90};

// A group object at the panel's centre, so its children keep the panel's coordinates.
GameObject* Group(const std::string& name, GameObject* parent) { return Box(name, parent, {0, 0}, {0, 0}); }

GameObject* BuildSettingsDialog(GameObject* parent) {
    GameObject* root = FullScreen(kSettingsDialog, parent);
    auto* dialog = root->AddComponent<SettingsDialog>();
    GameObject* panel = Box("Panel", root, {0, 0}, {1400, 900});
    dialog->mobileBackground = panel;
    panel->AddComponent<Image>()->SetSprite(Sprite::Create("settings_panel", 1400, 900));
    // Has the same place and size as the mobile panel and starts inactive, so the two do not show
    // together at first.
    dialog->webBackground = Box("WebBackground", root, {0, 0}, {1400, 900});
    dialog->webBackground->SetActive(false);
    Label(panel, "Title", "Settings", {0, 390}, {600, 80}, 52);
    dialog->closeButton = MakeButton(panel, "CloseButton", "X", {630, 390}, {100, 100});

    // One slot per action, and the twelve action() calls below each fill a different one. The
    // index is not range-checked, so a new enumerator needs a larger vector as well as its own
    // call; a slot without a call stays null.
    std::vector<Button*> buttons(12, nullptr);
    // Creates the button and files it under its enumerator, so the order of the calls does not
    // matter to the list. labelOut is for callers that must change the caption later, such as the
    // version text.
    auto action = [&](SettingsDialog::ActionButtons index, GameObject* parent, const std::string& name,
                      const std::string& label, Vec2 position, Text** labelOut = nullptr) {
        Button* button = MakeButton(parent, name, label, position, kButtonSize, labelOut);
        buttons[static_cast<size_t>(index)] = button;
        return button;
    };
    using A = SettingsDialog::ActionButtons;

    action(A::Version, panel, "VersionButton", "ver:", {-500, 290}, &dialog->versionText);
    dialog->deviceModelText = Label(panel, "DeviceModel", "", {250, 290}, {760, 90}, 30);
    dialog->userNameText = Label(panel, "UserName", "", {-500, 200}, {280, 60}, 30);
    GameObject* idField = Box("PlayerId", panel, {-50, 200}, {560, 70});
    idField->AddComponent<Image>()->SetSprite(Sprite::Create("text_field", 560, 70));
    dialog->playerIdText = idField->AddComponent<InputField>();
    dialog->copyButton = action(A::Copy, panel, "CopyButton", "COPY", {400, 200});
    dialog->helpCentreTemplate = Platform::Sdk::HelpCentre::TEMPLATE_NAME;

    // The sound-on and sound-off buttons share the position {-500, 90}, so only one of them should
    // be active at a time. The dialog receives both objects, and the listeners tell it which was
    // pressed: 0 for on, 1 for off.
    Button* soundOn = MakeButton(panel, "SoundOnButton", "SOUND ON", {-500, 90}, kButtonSize);
    soundOn->AddListener([dialog] { dialog->OnSoundButton(0); });
    dialog->soundOnButton = &soundOn->Object();
    Button* soundOff = MakeButton(panel, "SoundOffButton", "SOUND OFF", {-500, 90}, kButtonSize);
    soundOff->AddListener([dialog] { dialog->OnSoundButton(1); });
    dialog->soundOffButton = &soundOff->Object();

    // The group names run opposite to their captions: socialLogin holds LOG OUT and socialLogout
    // holds LOG IN. Both buttons sit at {-150, 90}, so showing both groups would stack them.
    dialog->socialLogin = Group("SocialLogin", panel);
    MakeButton(dialog->socialLogin, "LogoutButton", "LOG OUT", {-150, 90}, kButtonSize)->AddListener([dialog] {
        dialog->AttemptLogout();
    });
    dialog->socialLogout = Group("SocialLogout", panel);
    MakeButton(dialog->socialLogout, "LoginButton", "LOG IN", {-150, 90}, kButtonSize)->AddListener([dialog] {
        dialog->AttemptLogin();
    });
    dialog->rateAppPanel = Group("RateApp", panel);
    MakeButton(dialog->rateAppPanel, "RateButton", "RATE US", {150, 90}, kButtonSize)->AddListener([dialog] {
        dialog->OnRateButtonClicked();
    });

    // The groups inside this layout add no offset, so a whole set such as the social buttons can
    // be hidden without moving its neighbours. Positions are still measured from the panel's
    // centre.
    dialog->buttonLayout = Group("ButtonLayout", panel);
    dialog->socialButtonGroup = Group("SocialButtons", dialog->buttonLayout);
    action(A::Twitter, dialog->socialButtonGroup, "TwitterButton", "TWITTER", {-500, -20});
    action(A::Facebook, dialog->socialButtonGroup, "FacebookButton", "FACEBOOK", {-200, -20});
    action(A::Instagram, dialog->socialButtonGroup, "InstagramButton", "INSTAGRAM", {100, -20});
    dialog->clearCachePanel = Group("ClearCache", dialog->buttonLayout);
    // Filled in by action() through labelOut, so it can be given to CacheClear only after that
    // call.
    Text* caption = nullptr;
    Button* clear = action(A::ClearCache, dialog->clearCachePanel, "ClearCacheButton", CacheClear::CLEAR_CACHE_TEXT,
                           {400, -20}, &caption);
    auto* cacheClear = clear->Object().AddComponent<CacheClear>();
    cacheClear->_button = clear;
    cacheClear->_countdownText = caption;
    // Both state sprites are made at the button's own size, 280 by 90, so they fit the same place.
    cacheClear->_waitingToClear = Sprite::Create("button_green", kButtonSize.x, kButtonSize.y);
    cacheClear->_clearSuccess = Sprite::Create("button_done", kButtonSize.x, kButtonSize.y);
    dialog->cacheClear = cacheClear;
    action(A::Legal, dialog->buttonLayout, "LegalButton", "TERMS", {-500, -130});
    action(A::PrivacyPolicy, dialog->buttonLayout, "PrivacyButton", "PRIVACY", {-200, -130});
    action(A::ResponsiblePlay, dialog->buttonLayout, "ResponsiblePlayButton", "RESPONSIBLE PLAY", {100, -130});
    action(A::SelfExclusion, dialog->buttonLayout, "SelfExclusionButton", "SELF-EXCLUSION", {400, -130});
    action(A::Support, dialog->buttonLayout, "SupportButton", "SUPPORT", {-500, -240});
    dialog->accountDeletion = Group("AccountDeletion", dialog->buttonLayout);
    action(A::DeleteAccount, dialog->accountDeletion, "DeleteAccountButton", "DELETE ACCOUNT", {-200, -240});

    dialog->developerPanel = Box("DeveloperPanel", panel, {300, -300}, {560, 120});
    dialog->developerPanel->AddComponent<Image>()->SetSprite(Sprite::Create("developer_panel", 560, 120));
    Label(dialog->developerPanel, "Label", "Developer", {0, 0}, {560, 120}, 36);
    // Handed over after the last action() call, when every slot has been filled.
    dialog->actionButtons = buttons;
    return root;
}

GameObject* BuildSettingsButton(GameObject* parent) {
    GameObject* root = Box(kSettingsButton, parent, {860, 440}, {120, 120});
    root->AddComponent<Image>()->SetSprite(Sprite::Create("settings_button", 120, 120));
    auto* widget = root->AddComponent<SettingsWidget>();
    // OnEnabled subscribes only if this field is set, so the button has to be assigned before the
    // widget is enabled.
    widget->button = root->AddComponent<Button>();
    auto* figure = root->AddComponent<SkeletonAnimation>();
    // The animations are declared under the widget's own constants, because a press looks them up
    // by those names.
    figure->skeletonData = SkeletonData::Create("settings_button", {{SettingsWidget::DEPRESS_ANIMATION, 0.25f},
                                                                    {SettingsWidget::IDLE_ANIMATION, 2.0f}});
    figure->startingAnimation = SettingsWidget::IDLE_ANIMATION;
    widget->skeletonAnimation = figure;
    return root;
}

} // namespace

void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kSettingsDialog, BuildSettingsDialog);
    engine.RegisterTemplate(kSettingsButton, BuildSettingsButton);
    // The help centre's own template comes with the customer-support service.
    Platform::Sdk::HelpCentre::RegisterTemplate(engine);
}

std::vector<PopupListEditor> Entries() {
    // Ties the SETTINGS dialog name, which the lobby button passes to the popup manager, to the
    // template registered above.
    return {{DialogName::SETTINGS, kSettingsDialog, DialogPlacementLayer::MIDDLE, {}}};
}

// Returns null when no engine is current. A given parent is used as it is; only without one is a
// full-screen root with its own canvas built to hold the button.
SettingsWidget* BuildWidget(GameObject* parent) {
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine) return nullptr;
    GameObject* root = parent;
    if (!root) {
        root = engine->BuildTree([] {
            GameObject* object = FullScreen("LobbyChrome", nullptr);
            auto* canvas = object->AddComponent<Canvas>();
            // sortingOrder is meant to take effect on this canvas itself, which is why the
            // override is switched on with it.
            canvas->overrideSorting = true;
            canvas->sortingOrder = 10;
            return object;
        });
    }
    GameObject* button = engine->Instantiate(kSettingsButton, root);
    return button->GetComponent<SettingsWidget>();
}

} // namespace SettingsTemplates
