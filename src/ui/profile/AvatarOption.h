#pragma once
// One avatar of the profile dialog's avatar page: its picture in a frame that shows whether it
// is selected, and the avatar's address. A click of its select button asks the avatar page it
// sits under to select it. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace Platform::UI {
class Image;
class Button;
} // namespace Platform::UI

class AvatarOption : public Platform::Component {
public:
    // Set with the template.
    Platform::UI::Image* avatarImage = nullptr;
    Platform::UI::Image* frameImage = nullptr;
    Platform::UI::SpritePtr selectedFrame;
    Platform::UI::SpritePtr unselectedFrame;
    Platform::UI::Button* selectButton = nullptr;

    std::string savedUrl;

    // The picture is made from the whole texture, pivot at its centre.
    void Init(const Platform::UI::Texture2DPtr& texture, const std::string& url, bool isSelected);
    void Init(Platform::UI::SpritePtr picture, const std::string& url, bool isSelected);
    void SetSelected(bool isSelected);
    bool IsSelected() const { return selected_; }
    void OnSelected();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Platform::UI::ListenerId clickListener_ = 0;
    bool selected_ = false;
};
