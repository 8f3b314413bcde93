/*
 * Gives the two picture objects opposite active states and remembers the choice for Describe,
 * which returns an empty string until the first Toggle.
 */
#include "lobby/components/SpriteToggle.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

void SpriteToggle::Toggle(bool on) {
    if (auto* image = onSprite.Get()) image->Object().SetActive(on);
    if (auto* image = offSprite.Get()) image->Object().SetActive(!on);
    shown_ = true;
    on_ = on;
}

std::string SpriteToggle::Describe() const {
    if (!shown_) return {};
    return on_ ? "toggle on" : "toggle off";
}
