// The small helpers of the strips: the drag threshold that follows the screen's density, and
// the grid strip whose width follows its cells.
#include <cmath>

#include "lobby/sublobby/DragAdjustment.h"
#include "lobby/sublobby/DynamicGridView.h"
#include "lobby/sublobby/GameButton.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"
#include "support/EngineFixture.h"

using Morrowgate::KestroCasino::DragAdjustment;
using Morrowgate::KestroCasino::DynamicGridView;
namespace Input = Platform::UI::Input;

namespace {

class StripHelpersTest : public TestSupport::EngineFixture {};

TEST_F(StripHelpersTest, TheDragThresholdGrowsWithTheScreensDensityAndNeverShrinks) {
    // The threshold is scaled by dpi / 160 and loses its fraction: 326 gives 20.375 and so 20, and
    // 200 with a threshold of 9 gives 11.25 and so 11. At 80 dpi the result would be 5, so the 10
    // stays, as it does for a density of zero, NaN or below zero.
    struct Case {
        float dpi;
        float threshold;
        float expected;
    } cases[] = {
        {160, 10, 10}, {326, 10, 20}, {480, 10, 30}, {80, 10, 10}, {200, 9, 11}, {0, 10, 10}, {NAN, 10, 10}, {-300, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        engine.Screen().dpi = c.dpi;
        // The component writes its result back into this shared setting, so each case has to put
        // its own start value in again.
        Input::Current().dragThreshold = c.threshold;
        auto* object = Platform::GameObject::Create("DragAdjustment");
        object->AddComponent<DragAdjustment>();
        EXPECT_EQ(Input::Current().dragThreshold, c.expected);
        object->Destroy();
        Frames(1);
    }
}

TEST_F(StripHelpersTest, AGridStripTakesTheWidthOfItsCellsSpacingAndPaddingAndHidesWhenEmpty) {
    auto* object = Platform::GameObject::Create("Grid");
    // 999 shows that the width is overwritten; 250 differs from the cell height of 200, so a
    // height taken from the cells would be noticed.
    object->Transform().sizeDelta = {999, 250};
    auto* grid = object->AddComponent<Platform::UI::GridLayoutGroup>();
    grid->cellSize = {100, 200};
    grid->spacing = {10, 4};
    grid->padding.left = 5;
    grid->padding.right = 7;
    auto* view = object->AddComponent<DynamicGridView>();
    view->SetWidth(3);
    // Three cells of 100, two gaps of 10 and paddings of 5 and 7 make 332.
    EXPECT_FLOAT_EQ(object->Transform().sizeDelta.x, 300 + 20 + 12);
    EXPECT_FLOAT_EQ(object->Transform().sizeDelta.y, 250);
    EXPECT_TRUE(object->ActiveSelf());
    view->SetWidth(0);
    EXPECT_FALSE(object->ActiveSelf());
    // The width is written for an empty strip too, so it is not left at 332 while the object is
    // hidden.
    EXPECT_FLOAT_EQ(object->Transform().sizeDelta.x, 32);
}

TEST_F(StripHelpersTest, AButtonIsNamedAfterItsGameOnceAndAGameIdAddsNoPathStep) {
    struct Case {
        const char* gameId;
        const char* name;
    } cases[] = {{"5f1c", "TallGameButton-5f1c"}, {"a/b/c", "TallGameButton-a_b_c"}, {"", "TallGameButton-"},
                 {"x-y", "TallGameButton-x-y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameId);
        auto* root = Platform::GameObject::Create("Strip");
        auto* object = Platform::GameObject::Create("TallGameButton", root);
        // The id goes behind the object's own name after a hyphen, with slashes turned into
        // underscores. Naming again starts from the base name, even if the old id held a hyphen:
        // after "x-y" comes "TallGameButton-other", not "TallGameButton-x-other".
        Morrowgate::KestroCasino::NameAfter(*object, c.gameId);
        // A second Init with another game replaces the suffix.
        Morrowgate::KestroCasino::NameAfter(*object, "other");
        EXPECT_EQ(object->Name(), "TallGameButton-other");
        Morrowgate::KestroCasino::NameAfter(*object, c.gameId);
        EXPECT_EQ(object->Name(), c.name);
        // Find reads a slash as a step down to a child, so an id such as "a/b/c" left as it is
        // could not be found under this name.
        EXPECT_EQ(root->Find(object->Name()), object);
        root->Destroy();
        Frames(1);
    }
}

} // namespace
