#pragma once
// A picture on a rectangle: sprite, colour, keep-aspect and native size.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Platform::UI {

class Image : public Graphic {
public:
    SpritePtr sprite;
    bool preserveAspect = false;

    void SetSprite(SpritePtr s) { sprite = std::move(s); }
    const SpritePtr& GetSprite() const { return sprite; }
    std::string SpriteName() const { return sprite ? sprite->name : std::string{}; }
    // Sizes the rectangle to the sprite's pixel size; nothing without a sprite.
    void SetNativeSize();
    // The part of the own rectangle the picture covers (local, relative to the pivot): the whole
    // rectangle, or the centred largest rectangle of the sprite's aspect when keeping it.
    Rect DrawnRect() const;

    std::string Describe() const override;
};

} // namespace Platform::UI
