/*
 * Sizes a grid strip from its cell count and hides it when there are no cells.
 */
#include "lobby/sublobby/DynamicGridView.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"

namespace Morrowgate::KestroCasino {

void DynamicGridView::SetWidth(int cellCount) {
    auto* grid = Object().GetComponent<Platform::UI::GridLayoutGroup>();
    if (!grid) return;
    if (cellCount == 0) Object().SetActive(false);
    // Three cells 100 wide, spacing 10 and padding 5 on each side give 330.
    Object().Transform().sizeDelta.x = grid->cellSize.x * static_cast<float>(cellCount) + 2 * grid->spacing.x +
                                       grid->padding.left + grid->padding.right;
}

} // namespace Morrowgate::KestroCasino
