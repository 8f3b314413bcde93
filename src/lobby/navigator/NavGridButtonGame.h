#pragma once
// The main row's game button: shows the first game of its list with the icon pictures, a tap
// posts LOAD_GAME_REQUEST for that game with the lobby name "main", and a limited-time game
// shows its countdown. A button without both pictures hides itself. Main thread only.
#include <chrono>
#include <optional>
#include <string>

#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/NavGridButton.h"
#include "platform/engine/Routine.h"
#include "platform/ui/SkeletonData.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class Text;
}

namespace Morrowgate::KestroCasino {

class NavGridButtonGame : public NavGridButton {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Games = Ostrel::GameHub::CoreGameInfo::Games;

    static constexpr const char* MAIN_LOBBY = "main";

    // Set with the template.
    Platform::UI::Image* gameButtonImage = nullptr;
    Platform::UI::Image* gameLogoImage = nullptr;
    Platform::UI::SkeletonAnimation* outline = nullptr;
    Platform::UI::SkeletonDataPtr locked_neon;
    Platform::UI::SkeletonAnimation* machineBanner = nullptr;
    Platform::GameObject* timerBox = nullptr;
    Platform::UI::Text* timerText = nullptr;

    // The limited-time window as instants of the device clock.
    std::optional<TimePoint> startTime;
    std::optional<TimePoint> expireTime;
    bool isLimitedGame = false;
    Platform::RoutineHandle timer;
    bool hasSprites = true;
    GameDataManager::MachineRef machine;

    void Init(const NavigationButton& navButton) override;
    bool GetHasSprites() const { return hasSprites; }
    void LobbyButtonPlayGame(const Games& game);
    void SetGameInfo(const std::string& item);
    void SetMachineIconSprites(const std::string& item, bool small);
    void CheckIfLimitedTimeGame(const GameDataManager::MachineRef& entry);
    // The countdown this button can run itself, with the lobby controller's texts.
    Platform::Routine CountdownRoutine(TimePoint expiry, Platform::UI::Text* text, Platform::GameObject* box);

    std::string Describe() const override;

protected:
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    void SetTimer();
    void HideTimer();
    bool limitedHandlingEnded_ = false;
    bool initialised_ = false;
};

} // namespace Morrowgate::KestroCasino
