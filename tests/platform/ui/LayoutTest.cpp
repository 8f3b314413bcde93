/*
 * Checks where row and grid groups put their children, how wide a text wants to be, how a canvas
 * scale follows the screen, and how a screen point maps into a scaled rectangle. The layout tests
 * share one path: MakeGroup builds a 500x200 parent with equal children, the test adds and sets up
 * a group component, a frame or ForceRebuild runs the layout, and Read turns world rectangles into
 * offsets from the parent. Settings have to be in place before the layout runs, and Read has to
 * come after it. The table-driven tests keep one body and take their numbers from the rows below
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectUtility.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

// Left edges of the children relative to the group's left edge, and their top offsets.
struct Placement {
    // Both lists run in step: entry i of each belongs to the same active child, in creation order.
    std::vector<float> lefts;
    std::vector<float> tops;
};

class LayoutTest : public TestSupport::EngineFixture {
protected:
    GameObject* group = nullptr;
    // Read walks this list and not the group's real children, so a child made by hand has to be
    // added here to be measured.
    std::vector<GameObject*> children;

    // The expected numbers in the tables rest on the 500x200 size set here; changing it shifts the
    // centred and right-aligned cases and the flexible grid.
    void MakeGroup(int count, Vec2 childSize = {100, 50}) {
        group = GameObject::Create("Row");
        group->Transform().sizeDelta = {500, 200};
        for (int i = 0; i < count; ++i) {
            std::string name = "C";
            name += std::to_string(i);
            auto* c = GameObject::Create(name, group);
            c->Transform().sizeDelta = childSize;
            children.push_back(c);
        }
    }
    Placement Read() const {
        Rect g = group->Transform().WorldRect();
        Placement p;
        for (auto* c : children) {
            // Inactive children are left out of the result, so the expected lists hold placed
            // children alone.
            if (!c->ActiveSelf()) continue;
            Rect r = c->Transform().WorldRect();
            p.lefts.push_back(r.x - g.x);
            // World y grows upwards, so the offset from the top is the group's upper edge less the
            // child's upper edge. With the group's upper edge at 640 and the child's at 610, the
            // top is 30.
            p.tops.push_back((g.y + g.height) - (r.y + r.height));
        }
        return p;
    }
};

struct RowCase {
    int count;
    TextAnchor alignment;
    std::vector<float> lefts;
    float top;
};

class HorizontalLayoutTest : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(HorizontalLayoutTest, PlacesChildrenAtTheEndOfTheFrame) {
    const auto& c = GetParam();
    MakeGroup(c.count);
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: 500 - 10 - 20 leaves 470 across and 200 - 30 - 40
    // leaves 130 down.
    row->padding = {10, 20, 30, 40};
    row->spacing = 5;
    // Alignment moves the whole row within the inner area. Three children take 3 * 100 + 2 * 5 =
    // 310, so centred they start at 10 + (470 - 310) / 2 = 90, with top 30 + (130 - 50) / 2 = 70.
    // Two at the lower right start at 10 + 470 - 205 = 275.
    row->childAlignment = c.alignment;
    Frames(1);
    Placement p = Read();
    EXPECT_EQ(p.lefts, c.lefts);
    // With no children the loop checks nothing, so the top given in the empty case plays no part.
    for (float t : p.tops) EXPECT_FLOAT_EQ(t, c.top);
}

// Inner width 470 from x=10; inner height 130 from y=30; children 100x50, spacing 5.
INSTANTIATE_TEST_SUITE_P(CountsAndAlignments, HorizontalLayoutTest, ::testing::Values(
    RowCase{1, TextAnchor::UpperLeft, {10}, 30},
    RowCase{3, TextAnchor::UpperLeft, {10, 115, 220}, 30},
    RowCase{3, TextAnchor::MiddleCenter, {90, 195, 300}, 70},
    RowCase{2, TextAnchor::LowerRight, {275, 380}, 110},
    RowCase{0, TextAnchor::MiddleCenter, {}, 0}));

// No frame runs here, so the positions can come from ForceRebuild alone. The third child moves up
// to 100, directly after the first, because the inactive one takes neither width nor spacing.
TEST_F(LayoutTest, InactiveChildrenTakeNoPlaceAndForceRebuildActsAtOnce) {
    MakeGroup(3);
    group->AddComponent<HorizontalLayoutGroup>();
    children[1]->SetActive(false);
    LayoutGroup::ForceRebuild(*group);
    EXPECT_EQ(Read().lefts, (std::vector<float>{0, 100}));
}

TEST_F(LayoutTest, ChildrenThatShowTextsTakeTheirTextsWidthsAndTheRowFitsThem) {
    MakeGroup(3);
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = true;
    row->fitWidthToContent = true;
    row->padding = {10, 20, 0, 0};
    row->spacing = 5;
    const char* texts[] = {"abcd", "", "a<b>bc</b>"};
    for (int i = 0; i < 3; ++i) {
        auto* text = children[static_cast<size_t>(i)]->AddComponent<Text>();
        text->fontSize = 20;
        text->SetText(texts[i]);
    }
    // A child without a text keeps its own width.
    auto* plain = GameObject::Create("Plain", group);
    plain->Transform().sizeDelta = {70, 50};
    children.push_back(plain);
    LayoutGroup::ForceRebuild(*group);
    // 10 per character at size 20; the formatting tags take no room.
    EXPECT_EQ(Read().lefts, (std::vector<float>{10, 55, 60, 95}));
    // The sum is 185, which replaces the 500 that MakeGroup gave the group.
    EXPECT_FLOAT_EQ(group->Transform().Size().x, 10 + 40 + 5 + 0 + 5 + 30 + 5 + 70 + 20);
}

struct MeasureCase {
    const char* text;
    float fontSize;
    float width;
};

class TextMeasureTest : public TestSupport::EngineFixture, public ::testing::WithParamInterface<MeasureCase> {};

// A character counts as half the font size, so "Hello" at 36 gives 5 * 18 = 90. Characters of
// several bytes count once, and both a newline and a br tag start a new line: the longest of the
// three lines has 6 characters, 6 * 5 = 30.
TEST_P(TextMeasureTest, TheWidestLineOfReadableCharactersDecides) {
    auto* text = GameObject::Create("Label")->AddComponent<Text>();
    text->fontSize = GetParam().fontSize;
    text->SetText(GetParam().text);
    EXPECT_FLOAT_EQ(text->PreferredWidth(), GetParam().width);
}

// The euro sign and the 5 after it are separate literals because a hex escape would otherwise take
// the 5 as one more digit.
INSTANTIATE_TEST_SUITE_P(Texts, TextMeasureTest, ::testing::Values(
    MeasureCase{"", 36, 0},
    MeasureCase{"Hello", 36, 90},
    MeasureCase{"Caf\xc3\xa9 \xe2\x82\xac" "5", 10, 35},
    MeasureCase{"<color=#ff0000>Sale</color>", 10, 20},
    MeasureCase{"ab\nabcdef<br>abc", 10, 30}));

struct GridCase {
    GridLayoutGroup::Constraint constraint;
    int constraintCount;
    GridLayoutGroup::Corner corner;
    int count;
    std::vector<float> lefts;
    std::vector<float> tops;
};

class GridLayoutTest : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, PlacesCellsRowByRow) {
    const auto& c = GetParam();
    MakeGroup(c.count);
    auto* grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 40};
    grid->spacing = {10, 5};
    grid->constraint = c.constraint;
    grid->constraintCount = c.constraintCount;
    // The corner decides where the first cell goes within the block of cells. Three cells in two
    // columns make a block 210 wide and 85 high; from the lower right the first lands at 110, 45,
    // the second at 0, 45 and the third one row up at 110, 0.
    grid->startCorner = c.corner;
    Frames(1);
    Placement p = Read();
    EXPECT_EQ(p.lefts, c.lefts);
    EXPECT_EQ(p.tops, c.tops);
}

using G = GridLayoutGroup;
// 500 wide holds four 100-wide cells with 10 between them.
INSTANTIATE_TEST_SUITE_P(Shapes, GridLayoutTest, ::testing::Values(
    GridCase{G::Constraint::Flexible, 0, G::Corner::UpperLeft, 5, {0, 110, 220, 330, 0}, {0, 0, 0, 0, 45}},
    GridCase{G::Constraint::FixedColumnCount, 2, G::Corner::UpperLeft, 3, {0, 110, 0}, {0, 0, 45}},
    GridCase{G::Constraint::FixedRowCount, 1, G::Corner::UpperLeft, 3, {0, 110, 220}, {0, 0, 0}},
    GridCase{G::Constraint::FixedColumnCount, 2, G::Corner::LowerRight, 3, {110, 0, 110}, {45, 45, 0}}));

TEST_F(LayoutTest, CanvasScalerMatchesWidthOrHeight) {
    engine.Screen().width = 2400;
    engine.Screen().height = 1080;
    auto* canvas = GameObject::Create("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1200, 1080};
    struct Case { float match; float scale; };
    // The width ratio is 2400 / 1200 = 2 and the height ratio 1080 / 1080 = 1. The match blends
    // them as powers, so one half gives the square root of 2 and not the mean 1.5.
    for (Case c : {Case{0, 2}, Case{1, 1}, Case{0.5f, 1.41421356f}}) {
        scaler->matchWidthOrHeight = c.match;
        Frames(1);
        EXPECT_NEAR(scaler->ScaleFactor(), c.scale, 1e-4) << c.match;
        // Whatever the scale, the canvas still covers the whole screen in world units.
        Rect r = canvas->Transform().WorldRect();
        EXPECT_NEAR(r.width, 2400, 0.01);
        EXPECT_NEAR(r.height, 1080, 0.01);
    }
}

TEST_F(LayoutTest, ScreenPointToLocalPointInRectangle) {
    auto* box = GameObject::Create("Box");
    box->Transform().sizeDelta = {200, 100};
    box->Transform().localScale = {2, 2, 1};
    Vec2 local;
    // The box sits at the screen centre, 960, 540, and is drawn at twice its size, so an offset of
    // 100, -50 on the screen is 50, -25 inside it.
    EXPECT_TRUE(RectUtility::ScreenPointToLocalPointInRectangle(box->Transform(), {960 + 100, 540 - 50}, local));
    EXPECT_EQ(local, (Vec2{50, -25}));
    // An offset of 300 is 150 in local units, past the half width of 100, so the answer is false.
    EXPECT_FALSE(RectUtility::ScreenPointToLocalPointInRectangle(box->Transform(), {960 + 300, 540}, local));
}

} // namespace
