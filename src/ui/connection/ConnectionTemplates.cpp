#include "ui/connection/ConnectionTemplates.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/connection/ConnectionDialogs.h"
#include "ui/connection/LostConnectionDialog.h"
#include "ui/connection/PoorNetworkHandler.h"
#include "ui/connection/SessionEndedDialog.h"

using namespace Morrowgate::KestroCasino;
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;

namespace ConnectionTemplates {
namespace {

GameObject* FullScreen(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->Transform().Stretch();
    return object;
}

GameObject* Box(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    object->Transform().anchoredPosition = position;
    object->Transform().sizeDelta = size;
    return object;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize = 36) {
    auto* label = Box(name, parent, position, size)->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    return label;
}

GameObject* Panel(GameObject* dialog) {
    GameObject* panel = Box("Panel", dialog, {0, 0}, {1000, 640});
    panel->AddComponent<Image>()->SetSprite(Sprite::Create("dialog_panel", 1000, 640));
    return panel;
}

Button* MakeButton(GameObject* parent, const std::string& name, Vec2 position, Text** label, const std::string& text) {
    GameObject* object = Box(name, parent, position, {320, 110});
    object->AddComponent<Image>()->SetSprite(Sprite::Create("button_green", 320, 110));
    auto* button = object->AddComponent<Button>();
    *label = Label(object, "Label", text, {0, 0}, {320, 110}, 40);
    return button;
}

GameObject* BuildLostConnection(GameObject* parent) {
    GameObject* root = FullScreen(kLostConnection, parent);
    auto* dialog = root->AddComponent<LostConnectionDialog>();
    GameObject* panel = Panel(root);
    dialog->titleText = Label(panel, "Title", kLostConnectionTitle, {0, 230}, {800, 80}, 52);
    dialog->bodyText = Label(panel, "Body", kLostConnectionBody, {0, 30}, {860, 300});
    dialog->actionButtons = {MakeButton(panel, "RetryButton", {0, -220}, &dialog->buttonText, "RETRY")};
    return root;
}

GameObject* BuildSessionEnded(GameObject* parent) {
    GameObject* root = FullScreen(kSessionEnded, parent);
    auto* dialog = root->AddComponent<SessionEndedDialog>();
    GameObject* panel = Panel(root);
    Label(panel, "Title", "Session Ended", {0, 230}, {800, 80}, 52);
    Label(panel, "Body", "Your account was signed in on another device.", {0, 30}, {860, 300});
    Text* label = nullptr;
    dialog->actionButtons = {MakeButton(panel, "LoginButton", {0, -220}, &label, "LOGIN")};
    return root;
}

} // namespace

void Register(Platform::Engine& engine) {
    engine.RegisterTemplate(kLostConnection, BuildLostConnection);
    engine.RegisterTemplate(kSessionEnded, BuildSessionEnded);
}

std::vector<PopupListEditor> Entries() {
    return {
        {DialogName::LOST_CONNECTION, kLostConnection, DialogPlacementLayer::FOREGROUND, {}},
        {DialogName::SESSION_ENDED, kSessionEnded, DialogPlacementLayer::FOREGROUND, {}},
    };
}

PoorNetworkHandler* BuildOverlay(GameObject* parent) {
    GameObject* root = FullScreen(kOverlay, parent);
    root->AddComponent<ConnectionDialogs>();
    auto* handler = root->AddComponent<PoorNetworkHandler>();
    GameObject* white = FullScreen("WhiteBG", root);
    white->AddComponent<Image>()->color = Color::White();
    white->SetActive(false);
    GameObject* picture = Box("Reconnecting", root, {0, 0}, {480, 160});
    auto* image = picture->AddComponent<Image>();
    image->SetSprite(Sprite::Create("reconnecting", 480, 160));
    picture->SetActive(false);
    handler->whiteBG = white;
    handler->reconnectingImage = image;
    return handler;
}

} // namespace ConnectionTemplates
