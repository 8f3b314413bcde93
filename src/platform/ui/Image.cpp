/*
 * Sizes and fits a picture by its sprite's dimensions, and describes it in text.
 */
#include "platform/ui/Image.h"

#include <cstdio>

#include "platform/engine/GameObject.h"

namespace Platform::UI {

void Image::SetNativeSize() {
    if (!sprite) return;
    auto& t = Object().Transform();
    // The share of the size that does not come from sizeDelta. If it is 200 wide, a 64 wide sprite
    // needs a sizeDelta of -136.
    Vec2 parentPart = t.Size() - t.sizeDelta;
    t.sizeDelta = sprite->size - parentPart;
}

Rect Image::DrawnRect() const {
    Rect r = Object().Transform().LocalRect();
    // Empty sizes return early, which keeps the divisions below from dividing by zero.
    if (!preserveAspect || !sprite || sprite->size.x <= 0 || sprite->size.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float aspect = sprite->size.x / sprite->size.y;
    float w = r.width, h = r.height;
    // The rectangle is too wide for the sprite, so height decides. A square sprite in 200 by 100
    // becomes 100 by 100, moved in by 50.
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

std::string Image::Describe() const {
    std::string out;
    if (sprite) out.append("sprite \"").append(sprite->name).append("\"");
    if (color.a < 1) {
        char alpha[32];
        std::snprintf(alpha, sizeof alpha, "alpha %.2f", color.a);
        if (!out.empty()) out += ' ';
        out += alpha;
    }
    return out;
}

} // namespace Platform::UI
