/*
 * Builds the object trees of two dialogs and one overlay and hands their parts to the components
 * that drive them. Register and Entries meet through the template names: an entry ties a
 * DialogName to a name, and the engine gets a builder under that same name, so the two lists must
 * change together. BuildOverlay goes another way and builds straight into the scene without a
 * template.
 */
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
#include "ui/dialogs/TemplateParts.h"

using namespace Morrowgate::KestroCasino;
using Platform::GameObject;
using Platform::Vec2;
using namespace Platform::UI;
using namespace Morrowgate::KestroCasino::TemplateParts;

namespace ConnectionTemplates {
namespace {

// Title, body and button label are handed to the dialog because its Init may replace their texts;
// the ones set here stay when it has no data.
GameObject* BuildLostConnection(GameObject* parent) {
    GameObject* root = FullScreen(kLostConnection, parent);
    auto* dialog = root->AddComponent<LostConnectionDialog>();
    GameObject* panel = Panel(root);
    dialog->titleText = Label(panel, "Title", kLostConnectionTitle, {0, 230}, {800, 80}, 52);
    dialog->bodyText = Label(panel, "Body", kLostConnectionBody, {0, 30}, {860, 300});
    dialog->actionButtons = {MakeButton(panel, "RetryButton", "RETRY", {0, -220}, {320, 110}, &dialog->buttonText)};
    return root;
}

// The two labels are not kept, since the dialog never changes them.
GameObject* BuildSessionEnded(GameObject* parent) {
    GameObject* root = FullScreen(kSessionEnded, parent);
    auto* dialog = root->AddComponent<SessionEndedDialog>();
    GameObject* panel = Panel(root);
    Label(panel, "Title", "Session Ended", {0, 230}, {800, 80}, 52);
    Label(panel, "Body", "Your account was signed in on another device.", {0, 30}, {860, 300});
    dialog->actionButtons = {MakeButton(panel, "LoginButton", "LOGIN", {0, -220})};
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

// Both components sit on the root, which stays active; only the two children are switched off, and
// the handler shows and hides those.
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
