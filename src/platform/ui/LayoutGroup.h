#pragma once
// Automatic placement of an object's active children. The layout pass at the end of every frame
// places the children of every active group, parents first; ForceRebuild does it at once for a
// subtree. Children are anchored to the group's top-left corner and keep their own sizes
// (horizontal group, unless it sizes them to their texts) or take the cell size (grid).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // Lays out every active group in the subtree at once, parents first.
    static void ForceRebuild(GameObject& root);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

    std::vector<GameObject*> LayoutChildren() const;
    // Horizontal and vertical share of the free space the alignment gives (0, 0.5 or 1).
    float AlignX() const { return static_cast<float>(static_cast<int>(childAlignment) % 3) * 0.5f; }
    float AlignY() const { return static_cast<float>(static_cast<int>(childAlignment) / 3) * 0.5f; }
    // Puts a child's rectangle at (x, y) from the group's top-left corner, y downwards.
    static void Place(GameObject& child, float x, float y, Vec2 size);
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // A child that shows a text takes the text's preferred width.
    bool childControlWidth = false;
    // The group's own width follows its content: the children, the spacing and the padding.
    bool fitWidthToContent = false;
    void SetLayout() override;
};

// Stacks the children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    void SetLayout() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
};

} // namespace Platform::UI
