#pragma once
// What the event-lobby buttons and columns share: their clip names and speed, the column record's
// background tags, the on-screen test, the ring's long-screen nudge and figure playback that
// skips art the bundle lacks. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AnimationState.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class SkeletonAnimation;
}

namespace Morrowgate::KestroCasino {

struct EventLobbyButtons {
    static constexpr const char* ICONS_GO_UP_ANIMATION = "IconGoingUp";
    static constexpr const char* ICONS_FROM_DOWN_ANIMATION = "IconFromDown";
    static constexpr const char* ICONS_PRESSED = "IconPressed";
    static constexpr float ANIMATION_SPEED = 1.7f;
    // Widening of the safe area within which a button counts as on screen.
    static constexpr float ON_SCREEN_MARGIN = 100;

    // The blank-separated tags of a column record's MidgroundImg.
    static std::vector<std::string> Tags(const std::optional<std::string>& midgroundImg);
    // Plays a clip of the button's clip player at that speed, from its start or (fromEnd) from
    // its end; null when the player or its clip is missing.
    static Platform::UI::TrackEntryPtr PlayClip(Platform::UI::SkeletonAnimation* clips, const std::string& name,
                                                float speed, bool fromEnd, float startTime = 0);
    static float ClipLength(const Platform::UI::SkeletonAnimation* clips, const std::string& name);
    // The object's horizontal position within the screen's safe area widened on both sides.
    static bool IsOnScreen(const Platform::GameObject& object);
    // Local scale 0.89 on a long screen, else 1.
    static void ScaleForScreen(Platform::GameObject& object);
    // Shows the ring; on a long screen a little larger and further right.
    static void ShowRing(Platform::GameObject* ring);
    static void SetActive(Platform::GameObject* object, bool active);
    // Null when the figure or its art lacks the animation.
    static Platform::UI::TrackEntryPtr Play(Platform::UI::SkeletonAnimation* figure, const std::string& name,
                                            bool loop);
};

} // namespace Morrowgate::KestroCasino
