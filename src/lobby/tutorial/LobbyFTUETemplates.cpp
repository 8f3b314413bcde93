/*
 * Builds the lobby tutorial dialog in code and ties it to its popup entry. The builder makes the
 * root with the dialog component, then the background and three animated buttons, and stores their
 * graphics in the dialog's fields.
 */
#include "lobby/tutorial/LobbyFTUETemplates.h"

#include "lobby/tutorial/LobbyFTUEDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/TemplateParts.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;
using Platform::GameObject;
using namespace Platform::UI;

namespace LobbyFTUETemplates {
namespace {

// A tappable animated button: the figure is drawn from the tutorial's art.
Button* AnimatedButton(GameObject* parent, const std::string& name, Platform::Vec2 position, Platform::Vec2 size,
                       SkeletonAnimation** figure) {
    // The button gets two graphics on one object: an image of the button's size and the skeleton
    // figure. The figure is returned through the pointer, because the dialog dresses it later by
    // key.
    GameObject* object = Box(name, parent, position, size);
    object->AddComponent<Image>()->SetSprite(Sprite::Create(name, size.x, size.y));
    *figure = object->AddComponent<SkeletonAnimation>();
    return object->AddComponent<Button>();
}

GameObject* BuildLobbyFTUEDialog(GameObject* parent) {
    GameObject* root = FullScreen(kLobbyFTUEDialog, parent);
    auto* dialog = root->AddComponent<LobbyFTUEDialog>();
    GameObject* page = FullScreen("Background", root);
    dialog->background = page->AddComponent<Image>();
    Button* next = AnimatedButton(root, "NextButton", {700, -420}, {320, 120}, &dialog->nextButton);
    // The listener holds a plain pointer to the dialog, which sits on the root above this button.
    next->AddListener([dialog] { dialog->OnNextButtonClicked(); });
    // Skip is handed over as the dialog's closeButton and gets no listener here, unlike Next and
    // Slots.
    dialog->closeButton = AnimatedButton(root, "SkipButton", {-760, 440}, {240, 100}, &dialog->skipButton);
    Button* slots = AnimatedButton(root, "SlotsButton", {0, -420}, {420, 140}, &dialog->slotsButton);
    slots->AddListener([dialog] { dialog->OnSlotsButtonClicked(); });
    return root;
}

} // namespace

void Register(Platform::Engine& engine) { engine.RegisterTemplate(kLobbyFTUEDialog, BuildLobbyFTUEDialog); }

std::vector<PopupListEditor> Entries() {
    // Names the same template as Register does; the two must stay equal for the popup to find its
    // builder.
    return {{DialogName::LOBBY_FTUE, kLobbyFTUEDialog, DialogPlacementLayer::FOREGROUND, {}}};
}

} // namespace LobbyFTUETemplates
