#pragma once
// A short banner over an icon that blinks between the on and off pictures of the entry chosen by
// name, once a second while it is active. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"

namespace Platform::UI {
class Image;
}

namespace Morrowgate::KestroCasino {

class ShortIconBanner : public Platform::Component {
public:
    struct NameSprite {
        std::string name;
        Platform::UI::SpritePtr onSprite;
        Platform::UI::SpritePtr offSprite;
    };

    std::vector<NameSprite> banners;
    std::optional<NameSprite> chosen;
    // Null: the image on the banner's own object.
    Platform::UI::Image* image = nullptr;

    // A name not in the list leaves the banner as it is.
    void Init(const std::string& bannerName);

protected:
    void OnEnabled() override;

private:
    Platform::Routine Blink();
    Platform::UI::Image* Picture();
    Platform::RoutineHandle blink_;
};

} // namespace Morrowgate::KestroCasino
