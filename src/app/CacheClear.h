#pragma once
// The settings panel's clear-cache button: counts down 3, 2, 1 a second apart, clears the web
// view, downloaded-art and engine caches, reloads the lobby as a new user, shows "Cache Cleared"
// for five seconds and resets. Closing its panel stops the routine and resets the button. Main
// thread only.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Sprite.h"

namespace Platform::UI {
class Button;
class Text;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class CacheClear : public Platform::Component {
public:
    static constexpr const char* CLEAR_CACHE_TEXT = "Clear Cache";
    static constexpr const char* CACHE_CLEARED_TEXT = "Cache Cleared";

    // Set with the scene.
    Platform::Weak<Platform::UI::Button> _button;
    Platform::Weak<Platform::UI::Text> _countdownText;
    Platform::UI::SpritePtr _waitingToClear;
    Platform::UI::SpritePtr _clearSuccess;
    int32_t countdownTime = 3;

    void OnClearCacheClicked();
    Platform::Routine ForceCacheClear();
    void ResetButton();

protected:
    void OnDisabled() override;

private:
    void SetCaption(const std::string& text);
    void SetButtonImage(const Platform::UI::SpritePtr& sprite);
};

} // namespace Morrowgate::KestroCasino
