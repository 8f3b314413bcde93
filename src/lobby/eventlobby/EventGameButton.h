#pragma once
// A simpler event button: a game icon over a column background, with two wings, an animated
// character and the limited-time watch that reloads the lobby buttons once the game has run
// out. Main thread only.
#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"
#include "server/api/EventGameListAPI.h"

namespace Platform::UI {
class Image;
class SkeletonAnimation;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class AssetBundleSkeletonGraphic;
class BookendController;

class EventGameButton : public Platform::Component {
public:
    using Columns = Ostrel::GameHub::GameService::EventGameListAPI::Columns;
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr float CHARACTER_INTERVAL = 10;

    BookendController* leftWing = nullptr;
    BookendController* rightWing = nullptr;
    Platform::UI::SkeletonAnimation* character = nullptr;
    Platform::UI::SkeletonAnimation* columnBG = nullptr;
    AssetBundleSkeletonGraphic* columnBGArt = nullptr;
    Platform::UI::Image* gameIcon = nullptr;
    Platform::UI::SkeletonAnimation* clips = nullptr;

    std::optional<Columns> columnData;
    bool timerReady = false;
    std::optional<TimePoint> timer;

    void SetupGameButton(Platform::UI::SpritePtr sprite, Platform::UI::SpritePtr gameNameSprite, bool isAnimating,
                         const std::string& label, bool isLimitedTime, const std::string& timerText);
    void SetTimer();
    void AnimateButtonEntry(bool isAnimationBackward);
    void AnimateButtonExit(bool isAnimationBackward);
    void PlaySelectedAnimation();
    void EnableDefaultGraphics(bool isAnimating);

    bool IsTimerRunning() const { return timerRoutine_.IsRunning(); }

protected:
    void OnSceneStart() override;

private:
    void ApplyTags();
    Platform::Routine EntryRoutine(bool isAnimationBackward);
    Platform::Routine AnimateCharacter();

    Platform::RoutineHandle timerRoutine_;
    Platform::RoutineHandle entryRoutine_;
    Platform::RoutineHandle characterRoutine_;
};

} // namespace Morrowgate::KestroCasino
