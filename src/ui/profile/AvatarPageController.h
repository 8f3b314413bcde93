#pragma once
// The profile dialog's avatar page: the account's own avatar from the social network, the
// brand avatars of the lobby's avatar table in rows of three, and which one is selected and
// which one the server holds. Main thread only.
#include <string>
#include <vector>

#include "framework/core/Signal.h"
#include "platform/engine/Component.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class Image;
}

class AvatarOption;

class AvatarPageController : public Platform::Component {
public:
    static constexpr float AVATAR_SIZE = 80.0f;
    static constexpr int AVATARS_WIDE = 3;

    // Set with the template.
    Platform::UI::Image* userAvatar = nullptr;
    Platform::GameObject* accountAvatarGroup = nullptr;
    Platform::GameObject* brandAvatarGroup = nullptr;
    Platform::GameObject* scrollContent = nullptr;
    std::string avatarOptionTemplate;

    std::vector<AvatarOption*> avatarOptions;
    AvatarOption* selectedAvatar = nullptr;
    AvatarOption* currentAvatar = nullptr;
    Ostrel::Core::Signal<AvatarOption*> selectAction;

    void OnSelectAvatar(AvatarOption* option);
    // The account option, when the profile has a social-network avatar.
    AvatarOption* AccountOption() const { return accountOption_; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    AvatarOption* MakeOption(Platform::GameObject* group);
    AvatarOption* accountOption_ = nullptr;
};
