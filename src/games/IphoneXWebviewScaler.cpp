/*
 * Multiplies the object's local scale on all three axes by the other canvas's factor when the
 * scene starts.
 */
#include "games/IphoneXWebviewScaler.h"

#include "lobby/LobbyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasScaler.h"

namespace Morrowgate::KestroCasino {

void IphoneXWebviewScaler::OnSceneStart() {
    if (!::LobbyManager::IsIphoneXAndUp() || !otherCanvas) return;
    float factor = otherCanvas->ScaleFactor();
    // A reference, so the transform itself changes: a factor of 1.5 turns a scale of 2 into 3.
    auto& scale = Object().Transform().localScale;
    scale.x *= factor;
    scale.y *= factor;
    scale.z *= factor;
}

} // namespace Morrowgate::KestroCasino
