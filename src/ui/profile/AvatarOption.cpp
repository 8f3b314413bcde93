/*
 * Shows one avatar picture in a selected or unselected frame and turns a click into a request to
 * the page above it. The click does not change the frame itself: it raises the page's signal,
 * whose handler calls SetSelected on the old and the new option.
 */
#include "ui/profile/AvatarOption.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/profile/AvatarPageController.h"

void AvatarOption::OnCreated() {
    if (selectButton) clickListener_ = selectButton->AddListener([this] { OnSelected(); });
}

void AvatarOption::OnDestroyed() {
    if (selectButton && clickListener_) selectButton->RemoveListener(clickListener_);
    clickListener_ = 0;
}

void AvatarOption::Init(const Platform::UI::Texture2DPtr& texture, const std::string& url, bool isSelected) {
    Platform::UI::SpritePtr picture;
    // Without a texture the picture stays null, but the other overload still stores the address
    // and sets the frame.
    if (texture)
        picture = std::make_shared<const Platform::UI::Sprite>(Platform::UI::Sprite{
            texture->name,
            {static_cast<float>(texture->width), static_cast<float>(texture->height)},
            {0.5f, 0.5f},
            nullptr});
    Init(std::move(picture), url, isSelected);
}

void AvatarOption::Init(Platform::UI::SpritePtr picture, const std::string& url, bool isSelected) {
    savedUrl = url;
    SetSelected(isSelected);
    if (avatarImage) avatarImage->SetSprite(std::move(picture));
}

void AvatarOption::SetSelected(bool isSelected) {
    selected_ = isSelected;
    if (frameImage) frameImage->SetSprite(isSelected ? selectedFrame : unselectedFrame);
}

void AvatarOption::OnSelected() {
    if (auto* page = Object().GetComponentInParent<AvatarPageController>()) page->selectAction.Raise(this);
}
