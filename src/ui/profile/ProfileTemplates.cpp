/*
 * Builds the object trees of the profile dialog, the avatar option and the e-mail dialog in code,
 * and stores the parts in the public fields of their components. Register ties each builder to a
 * template name, and Entries ties the two dialogs' popup names to the same constants, so both must
 * agree for a popup to find its template. The profile builder makes the panel and left side
 * itself, then passes the panel to one builder for each page. Its action buttons share one list
 * whose positions are the ActionButtons values, so the order of creation does not matter.
 */
#include "ui/profile/ProfileTemplates.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/MailAddress.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/TemplateParts.h"
#include "ui/profile/AvatarOption.h"
#include "ui/profile/AvatarPageController.h"
#include "ui/profile/EmailInputDialog.h"
#include "ui/profile/NicknameText.h"
#include "ui/profile/PlayerProfileDialog.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;

namespace ProfileTemplates {
namespace {

constexpr Vec2 kButtonSize{260, 90};

// A box of zero size at the parent's origin, which lets several children be handled as one object.
GameObject* Group(const std::string& name, GameObject* parent) { return Box(name, parent, {0, 0}, {0, 0}); }

// The background image and the input sit on the same object, and the sprite takes the box's size.
// The character limit is left to the caller.
InputField* Field(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject* object = Box(name, parent, position, size);
    object->AddComponent<Image>()->SetSprite(Sprite::Create("text_field", size.x, size.y));
    return object->AddComponent<InputField>();
}

// The name serves both the object and its skeleton. The one animation made here is "idle", so
// startingAnimation must stay the same word.
SkeletonAnimation* Overlay(GameObject* parent, const std::string& name, std::vector<std::string> skins) {
    GameObject* object = Box(name, parent, {0, 0}, {0, 0});
    auto* figure = object->AddComponent<SkeletonAnimation>();
    figure->skeletonData = SkeletonData::Create(name, {{"idle", 2.0f}}, std::move(skins));
    figure->startingAnimation = "idle";
    return figure;
}

// Gives "default" and then the eight names from "000" to "111", highest bit first. For bits = 5
// the tests on 4, 2 and 1 give '1', '0', '1', so "101" is added.
std::vector<std::string> BoosterSkins() {
    std::vector<std::string> skins{"default"};
    for (int bits = 0; bits < 8; ++bits)
        skins.push_back(std::string(1, bits & 4 ? '1' : '0') + (bits & 2 ? '1' : '0') + (bits & 1 ? '1' : '0'));
    return skins;
}

// Fills three slots of the caller's list by index, so the list must already have its full size:
// the writes do not grow it.
void BuildMainPage(PlayerProfileDialog* dialog, GameObject* panel, std::vector<Button*>& buttons) {
    using A = PlayerProfileDialog::ActionButtons;
    GameObject* page = Group("MainPage", panel);
    dialog->mainPage = page;
    dialog->nameText = Label(page, "NameText", "", {150, 270}, {700, 60}, 44);
    dialog->levelText = Label(page, "LevelText", "", {150, 200}, {700, 50}, 32);
    dialog->dateText = Label(page, "DateText", "", {150, 145}, {700, 50}, 32);
    dialog->idText = Label(page, "IdText", "", {150, 90}, {700, 50}, 28);
    Button* balance = MakeButton(page, "BalanceButton", "", {-150, -60}, kButtonSize);
    // The button's own caption is empty and this label, a child of the button with the same size,
    // takes its place, so the dialog can change the text through balanceText.
    dialog->balanceText = Label(&balance->Object(), "BalanceText", "", {0, 0}, kButtonSize, 36);
    Button* vip = MakeButton(page, "VipButton", "VIP", {150, -60}, kButtonSize);
    dialog->vipOverlay = Overlay(&vip->Object(), "VipOverlay", {"default", "Default", "New", "Bronze", "Silver", "Gold",
                                                                 "Platinum", "Diamond"});
    Button* boosters = MakeButton(page, "BoostersButton", "BOOSTERS", {450, -60}, kButtonSize);
    dialog->boosterOverlay = Overlay(&boosters->Object(), "BoosterOverlay", BoosterSkins());
    dialog->mainButtonAnimations = {dialog->vipOverlay, dialog->boosterOverlay};
    buttons[static_cast<size_t>(A::Balance)] = balance;
    buttons[static_cast<size_t>(A::VIP)] = vip;
    buttons[static_cast<size_t>(A::Boosters)] = boosters;

    dialog->pushNotificationSection = Box("PushNotifications", page, {150, -220}, {600, 100});
    Label(dialog->pushNotificationSection, "Label", "Notifications", {-150, 0}, {300, 80}, 32);
    Button* off = MakeButton(dialog->pushNotificationSection, "NotifOffButton", "OFF", {100, 0}, {120, 80});
    // Both switch buttons call the same toggle, since only one of them is meant to show at a time.
    // They are wired here directly and have no slot in the action list.
    off->AddListener([dialog] { dialog->OnNotifToggle(); });
    Button* on = MakeButton(dialog->pushNotificationSection, "NotifOnButton", "ON", {220, 0}, {120, 80});
    on->AddListener([dialog] { dialog->OnNotifToggle(); });
    // The pair starts with OFF showing; without this line both would be visible at first.
    on->Object().SetActive(false);
    dialog->notifOffButton = &off->Object();
    dialog->notifOnButton = &on->Object();
}

void BuildAvatarPage(PlayerProfileDialog* dialog, GameObject* panel) {
    GameObject* pageObject = Group("AvatarPage", panel);
    auto* page = pageObject->AddComponent<AvatarPageController>();
    // A template name, not an object: it must be the one under which Register enters
    // BuildAvatarOption.
    page->avatarOptionTemplate = kAvatarOption;
    GameObject* userAvatar = Box("UserAvatar", pageObject, {-100, 250}, {120, 120});
    page->userAvatar = userAvatar->AddComponent<Image>();
    // The preview is only a picture, so it is kept from catching pointer input.
    page->userAvatar->raycastTarget = false;
    GameObject* account = Box("AccountAvatar", pageObject, {100, 250}, {120, 120});
    page->accountAvatarGroup = Group("Avatars", account);
    // Wide enough for three option cells side by side.
    GameObject* brand = Box("BrandAvatars", pageObject, {150, -20}, {3 * AvatarPageController::AVATAR_SIZE, 300});
    page->scrollContent = Box("Content", brand, {0, 110}, {3 * AvatarPageController::AVATAR_SIZE, 0});
    // The same object serves as scroll content and as parent of the brand options, so moving one
    // moves the other.
    page->brandAvatarGroup = page->scrollContent;
    dialog->avatarPage = page;
}

GameObject* BuildPlayerProfileDialog(GameObject* parent) {
    using A = PlayerProfileDialog::ActionButtons;
    GameObject* root = FullScreen(kPlayerProfileDialog, parent);
    auto* dialog = root->AddComponent<PlayerProfileDialog>();
    GameObject* panel = Box("Panel", root, {0, 0}, {1400, 900});
    panel->AddComponent<Image>()->SetSprite(Sprite::Create("profile_panel", 1400, 900));
    Label(panel, "Title", "Profile", {0, 390}, {600, 80}, 52);
    dialog->closeButton = MakeButton(panel, "CloseButton", "X", {630, 390}, {100, 100});

    // One slot for each of the seven action buttons, null until filled. A further action needs a
    // larger count here, because the indexed writes below and in BuildMainPage do not check the
    // range.
    std::vector<Button*> buttons(7, nullptr);
    GameObject* left = Group("LeftSide", panel);
    GameObject* picture = Box("ProfilePicture", left, {-480, 230}, {160, 160});
    dialog->profilePicture = picture->AddComponent<Image>();
    dialog->nicknameInput = Field(left, "NicknameField", {-480, 100}, {320, 70});
    // Limits the length while typing; SendNickname still checks the form of the whole text before
    // it is sent.
    dialog->nicknameInput->SetCharacterLimit(static_cast<int>(NicknameText::kMaxCharacters));
    dialog->nicknameCounter = Label(left, "NicknameCounter", "", {-480, 45}, {200, 40}, 26);
    buttons[static_cast<size_t>(A::EditNickname)] = MakeButton(left, "EditNicknameButton", "EDIT", {-260, 100}, {100, 70});
    buttons[static_cast<size_t>(A::Edit)] = MakeButton(left, "EditButton", "CHANGE AVATAR", {-480, -40}, {320, 90});
    // Save and Cancel hang on the panel, not on LeftSide, so hiding that group does not hide them.
    buttons[static_cast<size_t>(A::Save)] = MakeButton(panel, "SaveButton", "SAVE", {-480, -200}, kButtonSize);
    buttons[static_cast<size_t>(A::Cancel)] = MakeButton(panel, "CancelButton", "CANCEL", {-480, -310}, kButtonSize);

    BuildMainPage(dialog, panel, buttons);
    BuildAvatarPage(dialog, panel);
    // The list is copied, so this must come after BuildMainPage: copied earlier, the balance, VIP
    // and booster slots would stay null in the dialog.
    dialog->actionButtons = buttons;
    return root;
}

GameObject* BuildAvatarOption(GameObject* parent) {
    // Leaves a gap of 8 between neighbouring cells, and the picture is 8 smaller again so the
    // frame shows around it. A cell of 100 would give a frame of 92 and a picture of 84.
    const float size = AvatarPageController::AVATAR_SIZE - 8;
    GameObject* root = Box(kAvatarOption, parent, {0, 0}, {size, size});
    auto* option = root->AddComponent<AvatarOption>();
    option->frameImage = root->AddComponent<Image>();
    option->selectedFrame = Sprite::Create("avatar_frame_selected", size, size);
    option->unselectedFrame = Sprite::Create("avatar_frame", size, size);
    option->frameImage->SetSprite(option->unselectedFrame);
    GameObject* picture = Box("Picture", root, {0, 0}, {size - 8, size - 8});
    option->avatarImage = picture->AddComponent<Image>();
    // The picture covers most of the button on the root object, so it must let clicks through.
    option->avatarImage->raycastTarget = false;
    option->selectButton = root->AddComponent<Button>();
    return root;
}

GameObject* BuildEmailInputDialog(GameObject* parent) {
    GameObject* root = FullScreen(kEmailInputDialog, parent);
    auto* dialog = root->AddComponent<EmailInputDialog>();
    GameObject* panel = Panel(root);
    Label(panel, "Title", "Enter your e-mail", {0, 230}, {800, 80}, 48);
    dialog->closeButton = MakeButton(panel, "CloseButton", "X", {450, 270}, {90, 90});
    dialog->emailInput = Field(panel, "EmailField", {0, 40}, {700, 80});
    dialog->emailInput->SetCharacterLimit(static_cast<int>(Platform::Net::MailAddress::kMaxLength));
    Button* submit = MakeButton(panel, "SubmitButton", "SUBMIT", {0, -180});
    // A single entry, so submit is action 0.
    dialog->actionButtons = {submit};
    return root;
}

} // namespace

// Must run before any of these names is asked for as a template.
void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kPlayerProfileDialog, BuildPlayerProfileDialog);
    engine.RegisterTemplate(kAvatarOption, BuildAvatarOption);
    engine.RegisterTemplate(kEmailInputDialog, BuildEmailInputDialog);
}

std::vector<PopupListEditor> Entries() {
    return {{DialogName::PLAYER_PROFILE, kPlayerProfileDialog, DialogPlacementLayer::MIDDLE, {}},
            {DialogName::EMAIL_INPUT, kEmailInputDialog, DialogPlacementLayer::MIDDLE, {}}};
}

} // namespace ProfileTemplates
