/*
 * Combines own and group alpha: 0.5 under a group alpha of 0.5 gives 0.25.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform::UI {

float Graphic::VisibleAlpha() const { return color.a * CanvasGroup::GroupAlpha(Object()); }

} // namespace Platform::UI
