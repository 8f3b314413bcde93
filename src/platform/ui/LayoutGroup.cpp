/*
 * Computes child positions from sizes, spacing, padding and alignment. Enabled groups register
 * themselves in the UI runtime's list, while ForceRebuild gathers a subtree's groups itself. Each
 * SetLayout measures its children, works out the free space, shares it by AlignX and AlignY, and
 * hands every child to Place. Parents must be laid out before nested groups, because placing a
 * child can change the size its own layout starts from.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRuntime.h"

namespace Platform::UI {

void LayoutGroup::OnEnabled() { UIRuntime::For(Owner()).layoutGroups.push_back(this); }

void LayoutGroup::OnDisabled() {
    // Uses Find and accepts null, so disabling does not depend on a runtime being there.
    if (auto* runtime = UIRuntime::Find(Owner())) std::erase(runtime->layoutGroups, this);
}

void LayoutGroup::ForceRebuild(GameObject& root) {
    std::vector<std::pair<int, LayoutGroup*>> groups;
    for (auto* g : root.GetComponentsInChildren<LayoutGroup>()) {
        if (!g->Enabled()) continue;
        int depth = 0;
        for (auto* p = g->Object().Parent(); p; p = p->Parent()) ++depth;
        groups.emplace_back(depth, g);
    }
    // Depth counts all ancestors up to the top, so smaller means nearer the root. The stable sort
    // keeps groups of equal depth in the order they were found.
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : groups) g->SetLayout();
}

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> out;
    for (auto* child : Object().Children())
        if (child->ActiveSelf() && !child->IsDestroying()) out.push_back(child);
    return out;
}

// Collapses both anchors onto the top-left corner, which makes sizeDelta the full size, then
// offsets by the pivot because anchoredPosition places the pivot. A 100 by 40 child with a centred
// pivot at x = 10, y = 20 gets (60, -40); y is negated as the layout counts downwards.
void LayoutGroup::Place(GameObject& child, float x, float y, Vec2 size) {
    auto& t = child.Transform();
    t.anchorMin = t.anchorMax = {0, 1};
    t.sizeDelta = size;
    t.anchoredPosition = {x + t.pivot.x * size.x, -(y + (1 - t.pivot.y) * size.y)};
}

void HorizontalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    std::vector<Vec2> sizes;
    float total = 0;
    for (auto* c : children) {
        sizes.push_back(c->Transform().Size());
        if (childControlWidth)
            if (auto* text = c->GetComponentInChildren<Text>()) sizes.back().x = text->PreferredWidth();
        total += sizes.back().x;
    }
    // There is one gap fewer than children; the empty check also keeps size() - 1 from wrapping
    // around.
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    if (fitWidthToContent) {
        auto& t = Object().Transform();
        // The width that does not come from sizeDelta is taken off, so that the final width equals
        // the content. This must happen before the area is read below.
        float stretch = t.Size().x - t.sizeDelta.x;
        t.sizeDelta.x = total + padding.left + padding.right - stretch;
    }
    Vec2 area = Object().Transform().Size();
    float innerW = area.x - padding.left - padding.right;
    float innerH = area.y - padding.top - padding.bottom;
    // When the children are wider than the inner area the free space is negative: centred content
    // then spills over both sides, left-aligned content only to the right.
    float x = padding.left + (innerW - total) * AlignX();
    for (size_t i = 0; i < children.size(); ++i) {
        float y = padding.top + (innerH - sizes[i].y) * AlignY();
        Place(*children[i], x, y, sizes[i]);
        x += sizes[i].x + spacing;
    }
}

void VerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    Vec2 area = Object().Transform().Size();
    std::vector<Vec2> sizes;
    float total = 0;
    for (auto* c : children) {
        sizes.push_back(c->Transform().Size());
        total += sizes.back().y;
    }
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    float innerW = area.x - padding.left - padding.right;
    float innerH = area.y - padding.top - padding.bottom;
    // AlignY shares out the height left by the whole stack, whereas the loop aligns each child's x
    // by its own width.
    float y = padding.top + (innerH - total) * AlignY();
    for (size_t i = 0; i < children.size(); ++i) {
        float x = padding.left + (innerW - sizes[i].x) * AlignX();
        Place(*children[i], x, y, sizes[i]);
        y += sizes[i].y + spacing;
    }
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vec2 area = Object().Transform().Size();
    float innerW = area.x - padding.left - padding.right;
    float innerH = area.y - padding.top - padding.bottom;
    // How many cells fit. One gap is added to the inner length because n cells have only n - 1
    // gaps: 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 absorbs rounding
    // just below a whole number, and at least one cell is always allowed.
    auto fit = [](float inner, float cell, float gap) {
        float step = cell + gap;
        return step > 0 ? std::max(1, static_cast<int>(std::floor((inner + gap + 0.001f) / step))) : 1;
    };
    int count = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    switch (constraint) {
    // Rounds up, so 7 children in 3 columns need 3 rows.
    case Constraint::FixedColumnCount: cols = count; rows = (n + cols - 1) / cols; break;
    case Constraint::FixedRowCount: rows = count; cols = (n + rows - 1) / rows; break;
    case Constraint::Flexible: cols = fit(innerW, cellSize.x, spacing.x); rows = fit(innerH, cellSize.y, spacing.y); break;
    }
    // Only the count along the start axis limits a line; the number of lines is worked out again
    // from the children, even for Flexible.
    int perLine = startAxis == Axis::Horizontal ? cols : rows;
    int usedCols, usedRows;
    if (startAxis == Axis::Horizontal) {
        // Counts only occupied columns, so 2 children in a 5-column grid are aligned as a block 2
        // wide.
        usedCols = std::min(cols, n);
        usedRows = (n + perLine - 1) / perLine;
    } else {
        usedRows = std::min(rows, n);
        usedCols = (n + perLine - 1) / perLine;
    }
    float blockW = usedCols * cellSize.x + (usedCols - 1) * spacing.x;
    float blockH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    float startX = padding.left + (innerW - blockW) * AlignX();
    float startY = padding.top + (innerH - blockH) * AlignY();
    bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 per line on the horizontal axis, child 3 gets column 0, row 1. A right-hand start
        // corner then mirrors it to column 2 of 3.
        int cx = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int cy = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        if (flipX) cx = usedCols - 1 - cx;
        if (flipY) cy = usedRows - 1 - cy;
        Place(*children[static_cast<size_t>(i)], startX + cx * (cellSize.x + spacing.x), startY + cy * (cellSize.y + spacing.y), cellSize);
    }
}

} // namespace Platform::UI
