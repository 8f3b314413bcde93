/*
 * Checks that a selector puts the right picture of its ranked list on an image, and that a bad
 * index leaves the picture alone and logs one warning. Each test starts from a four-entry list
 * with a hole at index 2, calls a setter, and reads the sprite's name back through the selector's
 * own image.
 */
#include <gtest/gtest.h>

#include "lobby/components/ImageSelector.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class ImageSelectorTest : public TestSupport::EngineFixture {
protected:
    Log::Capture log;
    ImageSelector* selector = nullptr;
    void SetUp() override {
        selector = GameObject::Create("RankBadge")->AddComponent<ImageSelector>();
        // The null at index 2 is deliberate: it lies inside the range yet has nothing to show. The
        // lowest rank is therefore index 3, bronze.
        selector->rankedImages = {Sprite::Create("gold", 1, 1), Sprite::Create("silver", 1, 1), nullptr,
                                  Sprite::Create("bronze", 1, 1)};
    }
    std::string Shown() const { return selector->_image->SpriteName(); }
};

TEST_F(ImageSelectorTest, AddsAnImageWhenItsObjectHasNone) {
    ASSERT_NE(selector->_image, nullptr);
    EXPECT_EQ(selector->Object().GetComponents<Image>().size(), 1u);
    auto* object = GameObject::Create("WithImage");
    auto* image = object->AddComponent<Image>();
    EXPECT_EQ(object->AddComponent<ImageSelector>()->_image, image);
    EXPECT_EQ(object->GetComponents<Image>().size(), 1u);
}

// SetZeroIndexImage takes a rank counted from 1 and SetImage an index counted from 0, so the same
// argument 1 gives gold in one and silver in the other.
TEST_F(ImageSelectorTest, ShowsTheRankedPicturesByIndexAndRank) {
    selector->SetZeroIndexImage(1);
    EXPECT_EQ(Shown(), "gold") << "rank 1 is the first picture";
    selector->SetImage(1);
    EXPECT_EQ(Shown(), "silver");
    selector->SetLowestRankedImage();
    EXPECT_EQ(Shown(), "bronze");
    selector->SetHighestRankedImage();
    EXPECT_EQ(Shown(), "gold");
    EXPECT_TRUE(log.Messages(Log::Level::Warning).empty());
}

TEST_F(ImageSelectorTest, AnInvalidIndexWarnsAndChangesNothing) {
    // Silver is shown first so that an unwanted change in a case below would be noticed.
    selector->SetImage(1);
    const struct {
        const char* what;
        std::function<void()> call;
        const char* index;
    } cases[] = {
        {"past the end", [&] { selector->SetImage(4); }, "4"},
        {"negative", [&] { selector->SetImage(-1); }, "-1"},
        {"rank 0", [&] { selector->SetZeroIndexImage(0); }, "-1"},
        {"a missing sprite", [&] { selector->SetImage(2); }, "2"},
        {"the lowest of an empty list", [&] { selector->rankedImages.clear(); selector->SetLowestRankedImage(); }, "-1"},
    };
    // The case that clears the list comes last: before the others, it would turn the missing
    // sprite at index 2 into a plain out-of-range index.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the expected vector holds exactly one message, not those
        // of earlier cases.
        Log::Capture seen;
        c.call();
        EXPECT_EQ(Shown(), "silver");
        EXPECT_EQ(seen.Messages(Log::Level::Warning),
                  std::vector<std::string>{std::string("RankBadge (ImageSelector).SetImage attempted to set invalid image. Index: ") +
                                           c.index});
    }
}

} // namespace
