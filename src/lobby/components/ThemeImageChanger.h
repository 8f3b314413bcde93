#pragma once
// A picture that takes the lobby theme's image for its key when THEME_IMAGE_DOWNLOADED brings
// it (keys compared without regard to case), and shows its default again on REVERT_THEME_IMAGE.
// A changer marked setInactive hides its own object at the first theme image of any key.
// Main thread only.
#include <string>

#include "framework/events/IEvent.h"
#include "platform/engine/Component.h"
#include "platform/ui/Sprite.h"

namespace Platform::UI {
class Image;
}

class ThemeImageChanger : public Platform::Component {
public:
    std::string imageKey;
    bool setInactive = false;
    // The object's own image, taken when the changer is created.
    Platform::UI::Image* image = nullptr;
    Platform::UI::SpritePtr defaultSprite;

    void OnThemeImageDownloaded(const Ostrel::Events::IEvent& event);
    void OnThemeImageRevert(const Ostrel::Events::IEvent& event);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
