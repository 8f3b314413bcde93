/*
 * Makes sure the object has an image, then puts a sprite from the ranked list on it by index.
 */
#include "lobby/components/ImageSelector.h"

#include <string>

#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

using Ostrel::Logging::OstrelLogger;

void ImageSelector::OnCreated() {
    _image = GetComponent<Platform::UI::Image>();
    if (!_image) _image = Object().AddComponent<Platform::UI::Image>();
}

void ImageSelector::SetImage(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge value.
    // SetLowestRankedImage passes -1 when the list is empty.
    const bool inList = index >= 0 && static_cast<size_t>(index) < rankedImages.size();
    if (inList && rankedImages[static_cast<size_t>(index)] && _image) {
        _image->SetSprite(rankedImages[static_cast<size_t>(index)]);
        return;
    }
    OstrelLogger::Warning(Object().Name() + " (" + TypeName() + ").SetImage attempted to set invalid image. Index: " +
                          std::to_string(index));
}
