#pragma once
// A picture of the visible object tree as SVG, for people to look at a layout: each visible
// object's screen rectangle, its image (the sprite's own picture where its bytes are known, else
// a tinted box named after the sprite), its text, and the alpha it is drawn with, in drawing
// order (tree order, then canvas sorting layers). Main thread only.
#include <string>

namespace Platform {
class Engine;
}

namespace Platform::UI::ScreenPicture {

std::string Svg(const Engine& engine);

} // namespace Platform::UI::ScreenPicture
