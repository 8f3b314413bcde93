#pragma once
// An on/off pair of pictures: on shows the on picture's object and hides the off picture's, off
// the reverse. A picture that is not set or has gone is left out. Main thread only.
#include "audio/OnOffDisplay.h"
#include "platform/engine/Weak.h"

namespace Platform::UI {
class Image;
}

class SpriteToggle : public Morrowgate::KestroCasino::OnOffDisplay {
public:
    Platform::Weak<Platform::UI::Image> onSprite;
    Platform::Weak<Platform::UI::Image> offSprite;

    void Toggle(bool on) override;
    std::string Describe() const override;

private:
    bool shown_ = false;
    bool on_ = false;
};
