#pragma once
// An event game tile: the current machine of an event column (and an earlier one whose board
// differs) with its icon and name, a sheen over the tile, and a view button that asks for the
// player's ranking in the machine's leaderboard. Main thread only; the server answers arrive on
// the main thread and are dropped once the tile has gone.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TweenEngine.h"
#include "server/api/EventGameListAPI.h"

namespace Platform::UI {
class Button;
class Image;
class SkeletonAnimation;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class GameTile : public Platform::Component {
public:
    using Columns = Ostrel::GameHub::GameService::EventGameListAPI::Columns;
    using Machines = Ostrel::GameHub::CoreGameInfo::Machines;

    enum class ColumnStatus { expired = 0, active = 1, upcoming = 2 };

    static constexpr const char* NO_DATA_TITLE = "No Leaderboard Data";
    static constexpr const char* NO_DATA_BODY =
        "There is no leaderboard data available for this machine. Please try again later.";

    Platform::UI::Image* icon = nullptr;
    Platform::UI::Image* gameName = nullptr;
    // The tile's own picture.
    Platform::UI::Image* tile = nullptr;
    Platform::UI::SkeletonAnimation* tileSheen = nullptr;
    Platform::UI::SkeletonAnimation* buttonSheen = nullptr;
    Platform::GameObject* loadingSpinner = nullptr;
    Platform::UI::Button* viewButton = nullptr;
    Platform::GameObject* eventBanner = nullptr;
    float delay = 0;

    std::optional<Columns> columnData;
    std::optional<Machines> currentMachine;
    std::optional<Machines> altMachine;
    std::string altGameName;
    Platform::UI::SpritePtr tileSprite;
    ColumnStatus eventStatus = ColumnStatus::expired;

    GameTile* Init(int index);
    // The current machine's game id; empty when no machine of the column has readable dates.
    std::string SetGameInfo(const Columns& column, ColumnStatus ignoredStatus);
    void SetIcon();
    void SetGameName();
    void SetViewButtonState(bool enabled);
    void OpenLeaderboardView();
    void KillSpinner();

    bool IsSheenRunning() const { return sheenRoutine_.IsRunning(); }
    bool IsAwaitingRanking() const { return awaitingRanking_; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    Platform::Routine Sheen();
    void StartSpinner();
    void UnblockInput();
    void HookViewButton();

    Platform::RoutineHandle sheenRoutine_;
    Platform::UI::TweenHandle spin_;
    bool restartSheen_ = false;
    bool awaitingRanking_ = false;
    int viewListener_ = 0;
};

} // namespace Morrowgate::KestroCasino
