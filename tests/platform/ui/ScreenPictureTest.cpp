// The SVG picture of the visible tree: rectangles in screen coordinates with y downwards, a
// sprite's own picture where its bytes are known, escaped texts, alpha, hidden objects left out.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenPicture.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using namespace Platform;
using namespace Platform::UI;

class ScreenPictureTest : public TestSupport::EngineFixture {};

// A plain substring search, so the expected parts have to match the attribute order and spacing
// that the picture writes.
bool Has(const std::string& svg, const std::string& part) { return svg.find(part) != std::string::npos; }

TEST_F(ScreenPictureTest, DrawsRectsPicturesTextsAndAlphaOfTheVisibleTree) {
    auto* root = GameObject::Create("Root");
    root->Transform().Stretch();
    auto* box = GameObject::Create("Box", root);
    // With anchor and pivot both at the upper left corner, the position 10, -20 means 10 to the
    // right and 20 down, which the picture shows as x 10 and y 20.
    box->Transform().anchorMin = box->Transform().anchorMax = {0, 1};
    box->Transform().pivot = {0, 1};
    box->Transform().sizeDelta = {200, 100};
    box->Transform().anchoredPosition = {10, -20};
    // The length is given because it fixes the data at 12 bytes: the 8-byte PNG signature and four
    // more. Twelve bytes make 16 base64 characters with no padding, as expected below.
    const std::string png("\x89PNG\r\n\x1a\nrest", 12);
    auto* image = box->AddComponent<Image>();
    image->SetSprite(Sprite::FromBytes("icon", 200, 100, png));
    image->color.a = 0.5f;
    auto* label = GameObject::Create("Label", root)->AddComponent<Text>();
    label->SetText("Fish & <Chips> \"now\"");
    auto* plain = GameObject::Create("Plain", root)->AddComponent<Image>();
    // This sprite has a name and a size but no bytes, so its name is drawn in place of a picture.
    plain->SetSprite(Sprite::Create("frame_art", 100, 100));
    auto* hidden = GameObject::Create("Hidden", root);
    hidden->AddComponent<Text>()->SetText("never drawn");
    // The text is set before the object is hidden, so its absence from the picture comes from the
    // inactive state and not from a missing text.
    hidden->SetActive(false);
    Frames(1);

    const std::string svg = ScreenPicture::Svg(engine);
    EXPECT_TRUE(Has(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\""));
    EXPECT_TRUE(Has(svg, "<image x=\"10\" y=\"20\" width=\"200\" height=\"100\" opacity=\"0.5\""))
        << "top-left origin, the image's alpha";
    EXPECT_TRUE(Has(svg, "href=\"data:image/png;base64,iVBORw0KGgpyZXN0\"")) << svg;
    EXPECT_TRUE(Has(svg, "Fish &amp; &lt;Chips&gt; &quot;now&quot;"));
    EXPECT_TRUE(Has(svg, ">frame_art</text>")) << "a sprite without bytes is a named box";
    EXPECT_TRUE(Has(svg, "data-path=\"Root/Box\""));
    EXPECT_FALSE(Has(svg, "never drawn"));
    EXPECT_FALSE(Has(svg, "Root/Hidden"));
}

TEST_F(ScreenPictureTest, BytesThatAreNoPictureAreNotEmbedded) {
    auto* object = GameObject::Create("Odd");
    // The bytes are there but do not start like a PNG, so the sprite is drawn as a named box, like
    // one without bytes.
    object->AddComponent<Image>()->SetSprite(Sprite::FromBytes("odd", 10, 10, "GIF89a..."));
    Frames(1);
    const std::string svg = ScreenPicture::Svg(engine);
    // The colon matters: the data-path attributes would match a search for "data" alone.
    EXPECT_FALSE(Has(svg, "data:"));
    EXPECT_TRUE(Has(svg, ">odd</text>"));
}

} // namespace
