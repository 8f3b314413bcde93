/*
 * Swaps the sprite of the object's image in answer to two theme events. It listens from creation
 * to destruction rather than from enabling to disabling, so hiding the object doesn't unsubscribe
 * it.
 */
#include "lobby/components/ThemeImageChanger.h"

#include "events/lobby/ThemeImageDownloadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/CaseInsensitive.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Text::CaseInsensitive;

void ThemeImageChanger::OnCreated() {
    image = GetComponent<Platform::UI::Image>();
    EventDispatcher::AddListener("THEME_IMAGE_DOWNLOADED", Callback(this, &ThemeImageChanger::OnThemeImageDownloaded));
    EventDispatcher::AddListener("REVERT_THEME_IMAGE", Callback(this, &ThemeImageChanger::OnThemeImageRevert));
}

// The callbacks are built from the same object and methods as in OnCreated, so that they name the
// same listeners; one left behind would point at a destroyed object.
void ThemeImageChanger::OnDestroyed() {
    EventDispatcher::RemoveListener("THEME_IMAGE_DOWNLOADED", Callback(this, &ThemeImageChanger::OnThemeImageDownloaded));
    EventDispatcher::RemoveListener("REVERT_THEME_IMAGE", Callback(this, &ThemeImageChanger::OnThemeImageRevert));
}

void ThemeImageChanger::OnThemeImageDownloaded(const Ostrel::Events::IEvent& event) {
    const auto* downloaded = dynamic_cast<const Morrowgate::KestroCasino::ThemeImageDownloadedEvent*>(&event);
    if (!downloaded) return;
    if (image && CaseInsensitive::ToLower(downloaded->themeImageKey) == CaseInsensitive::ToLower(imageKey))
        image->SetSprite(downloaded->sprite);
    // Stands outside the key test, so the object hides even when the image was for another key.
    if (setInactive) Object().SetActive(false);
}

void ThemeImageChanger::OnThemeImageRevert(const Ostrel::Events::IEvent&) {
    // Restores the sprite alone: the object's active state is untouched, and without a default the
    // current picture stays.
    if (image && defaultSprite) image->SetSprite(defaultSprite);
}
