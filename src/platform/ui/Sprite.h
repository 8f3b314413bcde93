#pragma once
// A picture as the controls see it: a name and its size in pixels. Pictures come from resources
// or content bundles; controls only hold them.
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace Platform::UI {

struct Sprite {
    std::string name;
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    // The encoded picture (PNG or JPEG) it was made from, when known.
    std::shared_ptr<const std::string> bytes;

    static std::shared_ptr<const Sprite> Create(std::string name, float width, float height) {
        return std::make_shared<const Sprite>(Sprite{std::move(name), {width, height}, {0.5f, 0.5f}, nullptr});
    }
    static std::shared_ptr<const Sprite> FromBytes(std::string name, float width, float height, std::string encoded) {
        return std::make_shared<const Sprite>(Sprite{std::move(name), {width, height}, {0.5f, 0.5f},
                                                     std::make_shared<const std::string>(std::move(encoded))});
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace Platform::UI
