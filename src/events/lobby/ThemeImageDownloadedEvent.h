#pragma once
// THEME_IMAGE_DOWNLOADED: a lobby theme's picture for one theme-image key; the pictures that
// follow that key take it.
#include <string>

#include "framework/events/BaseEvent.h"
#include "platform/ui/Sprite.h"

namespace Morrowgate::KestroCasino {

class ThemeImageDownloadedEvent : public Ostrel::Events::BaseEvent {
public:
    ThemeImageDownloadedEvent(Platform::UI::SpritePtr sprite, std::string themeImageKey)
        : BaseEvent(BrindelEventType::THEME_IMAGE_DOWNLOADED), sprite(std::move(sprite)),
          themeImageKey(std::move(themeImageKey)) {}

    Platform::UI::SpritePtr sprite;
    std::string themeImageKey;
};

} // namespace Morrowgate::KestroCasino
