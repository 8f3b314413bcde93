/*
 * Switches multi-touch off in the UI runtime of the object's owner.
 */
#include "lobby/components/InputManager.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRuntime.h"

void InputManager::OnCreated() { Platform::UI::UIRuntime::For(Object().Owner()).input.multiTouchEnabled = false; }
