/*
 * Passes isSupported, which OnCreated resets to false, on as the object's active state.
 */
#include "app/SIWA_Disabler.h"

#include "platform/engine/GameObject.h"

namespace Morrowgate::KestroCasino {

void SIWA_Disabler::SetVisibility(Platform::GameObject* object) const {
    if (object) object->SetActive(isSupported);
}

} // namespace Morrowgate::KestroCasino
