#pragma once
// A picture chosen from a ranked list (first = highest rank), as rank badges show it. An index
// outside the list, or a missing sprite, logs a warning and changes nothing. Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Sprite.h"

namespace Platform::UI {
class Image;
}

class ImageSelector : public Platform::Component {
public:
    std::vector<Platform::UI::SpritePtr> rankedImages;
    // The object's image, taken (or added) when the selector is created.
    Platform::UI::Image* _image = nullptr;

    void SetImage(int index);
    void SetHighestRankedImage() { SetImage(0); }
    void SetLowestRankedImage() { SetImage(static_cast<int>(rankedImages.size()) - 1); }
    // Rank 1 is the first picture.
    void SetZeroIndexImage(int rank) { SetImage(rank - 1); }

protected:
    void OnCreated() override;
};
